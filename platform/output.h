// Where the tool's messages go: a stream of bytes that the run owns.
#pragma once

#include <cstddef>
#include <functional>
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

enum class StandardStream { kOutput, kError };

// How the bytes reach the stream: as the C library's text mode writes them (on Windows each LF goes
// out as CR LF), or exactly as they are on every system (a diff, whose lines carry their own CR).
enum class Translation { kText, kNone };

// Writes bytes to the process's standard output or error, in few system calls (NUL and Ctrl-Z
// bytes as they are). A write that fails or falls short (a closed pipe, a full disk) drops the
// rest, so that what the run says never changes what it does; returns 0, or the system's error
// code of that write (see ErrorText).
int WriteStandard(StandardStream stream, std::string_view bytes,
                  Translation translation = Translation::kText);

// True when standard output and error end up in one place (one terminal or console, one file as
// with 2>&1), where a line on one of them must start where the other's last line ended.
bool StandardStreamsShareDestination();

#ifdef _WIN32
// How the bytes reach a console: a console shows bytes in its own (OEM) code page, so they go as
// the characters that they are in the ANSI code page, in UTF-16, each LF as CR LF under kText,
// in pieces that keep two-byte characters whole, each handed to write (WriteConsoleW on the
// real console). Returns 0, or the error code of the piece that write refused.
int WriteToConsole(std::string_view bytes, Translation translation,
                   const std::function<int(const std::wstring& piece)>& write);
#endif

// bytes with a CR before each LF, as Windows text mode writes them, appended to text.
void AppendWithCarriageReturns(std::string_view bytes, std::string* text);

// The length of the first piece of text to write: all of it when it fits in limit bytes, else
// up to and with the last LF that fits, else limit bytes. A piece that ends with its line keeps
// a console's two-byte characters whole (no trail byte is an LF), and the console of Windows 7
// fails a write of a few tens of KiB.
size_t FirstPiece(std::string_view text, size_t limit);

// A standard stream that writes each message at once: standard error. It flushes first (standard
// output) before each message, so that with both streams on one file (2>&1) the lines come in
// the order of the calls, whichever of the two holds the diff or the list.
class StandardOutput final : public Output {
 public:
  explicit StandardOutput(StandardStream target, Output* flushFirst = nullptr)
      : stream(target), first(flushFirst) {}
  void Write(std::string_view bytes) override;

 private:
  StandardStream stream;
  Output* first;
};

// A standard stream, fully buffered whatever it is: one system call per message to a console or
// NUL costs more than the rest of the run. Flush before anything else reaches the terminal or
// the disk, so that the order in which they happen stays the order of the calls.
class BufferedOutput final : public Output {
 public:
  explicit BufferedOutput(StandardStream target, Translation translation = Translation::kText);
  ~BufferedOutput() override;
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;
  void Write(std::string_view bytes) override;
  void Flush() override;
  // After a Flush: the system's error code of the first write that failed or fell short, or 0
  // while every byte went out.
  int Failure() const { return failure; }

 private:
  static constexpr size_t kCapacity = size_t{1} << 16;
  void Out(std::string_view text);

  StandardStream stream;
  Translation translation;
  int failure = 0;  // see Failure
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
