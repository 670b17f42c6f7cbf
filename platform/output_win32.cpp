// Standard output and error on Windows, written with WriteFile on the process's own handles. The
// C library's text mode writes a console or NUL a kilobyte at a time, one system call each; here
// the LF -> CR LF of text mode is done in memory and the bytes go out in pieces of up to 16 KiB.
// A console gets the text with WriteConsoleW, as the ANSI bytes mean it: it would show bytes in
// its own OEM code page ("cafÚ" for "café" under 1252). Redirected output keeps its bytes.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "platform/code_page.h"
#include "platform/output.h"

namespace platform {
namespace {

constexpr size_t kPiece = size_t{1} << 14;

HANDLE Handle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// bytes as the stream takes them: in text mode with a CR before each LF, held in *text.
std::string_view Translated(std::string_view bytes, Translation translation, std::string* text) {
  if (translation != Translation::kText) return bytes;
  text->reserve(bytes.size() + bytes.size() / 16);
  AppendWithCarriageReturns(bytes, text);
  return *text;
}

}  // namespace

bool StandardStreamsShareDestination() {
  const HANDLE out = Handle(StandardStream::kOutput);
  const HANDLE err = Handle(StandardStream::kError);
  if (out == nullptr || out == INVALID_HANDLE_VALUE || err == nullptr ||
      err == INVALID_HANDLE_VALUE)
    return false;
  DWORD mode;
  // A process has one console.
  if (GetConsoleMode(out, &mode) && GetConsoleMode(err, &mode)) return true;
  BY_HANDLE_FILE_INFORMATION a, b;
  // A pipe tells no file index: taken as two places.
  if (!GetFileInformationByHandle(out, &a) || !GetFileInformationByHandle(err, &b)) return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

int WriteToConsole(std::string_view bytes, Translation translation,
                   const std::function<int(const std::wstring& piece)>& write) {
  std::string text;
  bytes = Translated(bytes, translation, &text);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const size_t size = FirstPiece(rest, kPiece);
    const int error = write(Wide(std::string(rest.substr(0, size))));
    if (error != 0) return error;
    rest.remove_prefix(size);
  }
  return 0;
}

int WriteStandard(StandardStream stream, std::string_view bytes, Translation translation) {
  if (bytes.empty()) return 0;
  const HANDLE handle = Handle(stream);
  // A program started without one (from a window, or with the stream closed) says nothing.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    return WriteToConsole(bytes, translation, [handle](const std::wstring& piece) {
      const wchar_t* next = piece.data();
      DWORD left = static_cast<DWORD>(piece.size());
      while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, next, left, &written, nullptr))
          return static_cast<int>(GetLastError());
        if (written == 0) return static_cast<int>(ERROR_WRITE_FAULT);
        next += written;
        left -= written;
      }
      return 0;
    });
  }
  std::string text;
  bytes = Translated(bytes, translation, &text);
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
