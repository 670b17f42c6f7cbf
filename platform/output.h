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
  // Hands on whatever is held back; a no-op for outputs that hold nothing.
  virtual void Flush();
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

// One of the process's standard streams, fully buffered whatever it is: a console or NUL leaves
// the C library's stream unbuffered on Windows, and one system call per message costs more than
// the rest of the run. Flush before anything else reaches the terminal or the disk, so that the
// order in which they happen stays the order of the calls.
class BufferedOutput final : public Output {
 public:
  explicit BufferedOutput(std::FILE* target) : stream(target) {}
  ~BufferedOutput() override { Flush(); }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;
  void Write(std::string_view bytes) override;
  void Flush() override;

 private:
  static constexpr size_t kCapacity = size_t{1} << 16;
  std::FILE* stream;
  std::string held;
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
