#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/error_text.h"

namespace platform {

std::string ErrorText(int code) {
  char* text = nullptr;
  // In the ANSI code page, as every other byte the tool prints; English where the system has it.
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result =
      size > 0 && text != nullptr ? std::string(text, size) : "Error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  // The system's text ends in CR LF; the message gives its own line end. Its full stop stays: the
  // reason is the system's sentence, in every message that gives one.
  while (!result.empty() &&
         (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
    result.pop_back();
  return result;
}

}  // namespace platform
