// The system's 8-bit code page as byte tests on names, ids and lines see it. In a double-byte code
// page (932, 936, 949, 950) the second byte of a two-byte character may be any of "\\", "s", "A"
// to "Z" and more, so every such test steps over whole characters. Linux names are bytes, and
// UTF-8 has no ASCII trail bytes: there every byte stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
// True when c opens a two-byte character in the ANSI code page.
bool IsLeadByte(char c);
// True when the ANSI code page has two-byte characters at all.
bool HasLeadBytes();
// A held name in UTF-16, as the "A" functions read it: the ANSI code page.
std::wstring Wide(const std::string& text);
// A name of the system in the ANSI code page. A character that the code page lacks becomes the
// control byte SUB (0x1a), not the "?" or the best fit ("a" for "ā") of the "A" functions: such a
// name leads to no file, and two of them would fold into one id. A name with a control byte is
// skipped as unusable.
std::string Narrow(std::wstring_view text);
#else
inline bool IsLeadByte(char) { return false; }
inline constexpr bool HasLeadBytes() { return false; }
#endif

// The bytes of the character that starts at at: 2 for a lead byte with a byte after it, else 1.
inline size_t CharSize(std::string_view text, size_t at) {
  return at + 1 < text.size() && IsLeadByte(text[at]) ? 2 : 1;
}

// True when the byte at at is the second byte of a two-byte character.
bool IsTrailByte(std::string_view text, size_t at);

// The position of the last byte of text that is one of bytes and no trail byte; npos for none.
size_t FindLastOf(std::string_view text, std::string_view bytes);

}  // namespace platform
