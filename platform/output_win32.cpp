// Standard output and error on Windows, written with WriteFile on the process's own handles. The
// C library's text mode writes a console or NUL a kilobyte at a time, one system call each; here
// the LF -> CR LF of text mode is done in memory and the bytes go out in pieces of up to 16 KiB.
// WriteFile, not WriteConsoleW: a console shows the bytes in its own code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/output.h"

namespace platform {
namespace {

constexpr size_t kPiece = size_t{1} << 14;

}  // namespace

int WriteStandard(StandardStream stream, std::string_view bytes, Translation translation) {
  if (bytes.empty()) return 0;
  const HANDLE handle =
      GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // A program started without one (from a window, or with the stream closed) says nothing.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;
  std::string text;
  if (translation == Translation::kText) {
    text.reserve(bytes.size() + bytes.size() / 16);
    AppendWithCarriageReturns(bytes, &text);
    bytes = text;
  }
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const DWORD size = static_cast<DWORD>(FirstPiece(rest, kPiece));
    DWORD written = 0;
    // A closed pipe (ERROR_NO_DATA, ERROR_BROKEN_PIPE) or a full disk: the rest is dropped.
    if (!WriteFile(handle, rest.data(), size, &written, nullptr))
      return static_cast<int>(GetLastError());
    if (written == 0) return ERROR_WRITE_FAULT;
    rest.remove_prefix(written);
  }
  return 0;
}

}  // namespace platform
