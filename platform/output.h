// Where the tool's messages go: a stream of bytes that the run owns.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class Output {
 public:
  virtual ~Output();
  // Writes bytes as they are (NUL bytes too).
  virtual void Write(std::string_view bytes) = 0;
};

// One of the process's standard streams. A write that fails or falls short (a closed pipe, a full
// disk) is dropped: what the run says must never change what it does.
class StreamOutput final : public Output {
 public:
  explicit StreamOutput(std::FILE* target) : stream(target) {}
  void Write(std::string_view bytes) override;

 private:
  std::FILE* stream;
};

// Keeps everything written, for tests and fuzzers.
class StringOutput final : public Output {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  // What was written since the last Take.
  std::string Take() {
    std::string taken;
    taken.swap(text);
    return taken;
  }

 private:
  std::string text;
};

}  // namespace platform
