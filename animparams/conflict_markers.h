// Git's conflict markers: a file that holds them is an unresolved merge, which no run may read as
// if it were resolved.
#pragma once

#include <cstddef>
#include <string_view>

namespace animparams {

// The number (from 1) of the first line of text that is a conflict marker: one beginning with
// "<<<<<<< " or ">>>>>>> ", or a line "=======". 0 when there is none.
inline size_t ConflictMarkerLine(std::string_view text) {
  size_t number = 0;
  size_t begin = 0;
  while (begin < text.size()) {
    ++number;
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    if (line.substr(0, 8) == "<<<<<<< " || line.substr(0, 8) == ">>>>>>> " || line == "=======")
      return number;
    begin = end + 1;
  }
  return 0;
}

}  // namespace animparams
