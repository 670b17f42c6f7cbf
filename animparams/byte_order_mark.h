// The byte-order mark at the start of a parameter file or of the configuration file. Editors on
// Windows put one there; the line format knows nothing of it.
#pragma once

#include <string_view>

namespace animparams {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class TextMark {
  kNone,
  kUtf8,  // the text is UTF-8 after the mark: its lines are read, the mark is kept
  kWide,  // UTF-16 or UTF-32: no line of it reads as bytes, so the file is refused as unreadable
};

// The mark that text starts with. "FF FE 00 00" (UTF-32) begins like "FF FE" (UTF-16).
inline TextMark MarkOf(std::string_view text) {
  using namespace std::string_view_literals;
  if (text.substr(0, 3) == kUtf8Mark) return TextMark::kUtf8;
  if (text.substr(0, 2) == "\xFF\xFE"sv || text.substr(0, 2) == "\xFE\xFF"sv ||
      text.substr(0, 4) == "\0\0\xFE\xFF"sv)
    return TextMark::kWide;
  return TextMark::kNone;
}

}  // namespace animparams
