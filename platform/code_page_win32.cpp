// The lead bytes of the ANSI code page, asked once: the byte tests ask for every byte of every
// name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>

#include "platform/code_page.h"

namespace platform {
namespace {

struct LeadBytes {
  std::array<bool, 256> lead{};
  bool any = false;
  LeadBytes() {
    for (int b = 0x80; b < 0x100; ++b) {
      lead[static_cast<size_t>(b)] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != 0;
      any = any || lead[static_cast<size_t>(b)];
    }
  }
};

const LeadBytes& Table() {
  static const LeadBytes table;
  return table;
}

}  // namespace

bool IsLeadByte(char c) { return Table().lead[static_cast<unsigned char>(c)]; }

bool HasLeadBytes() { return Table().any; }

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  // UTF-8 holds every character, and takes neither the flag nor a default character.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* substitute = utf8 ? nullptr : "\x1a";
  const int size = static_cast<int>(text.size());
  const int n =
      WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, substitute, nullptr);
  if (n <= 0) return {};
  std::string narrow(static_cast<size_t>(n), '\0');
  BOOL usedSubstitute = FALSE;
  WideCharToMultiByte(CP_ACP, flags, text.data(), size, narrow.data(), n, substitute,
                      utf8 ? nullptr : &usedSubstitute);
  // Should the system put another byte in a missing character's place, the flag still tells.
  if (usedSubstitute && narrow.find('\x1a') == std::string::npos) narrow += '\x1a';
  return narrow;
}

}  // namespace platform
