#include "platform/code_page.h"

namespace platform {

bool IsTrailByte(std::string_view text, size_t at) {
  if (!HasLeadBytes()) return false;
  size_t i = 0;
  while (i < at) i += CharSize(text, i);
  return i > at;
}

size_t FindLastOf(std::string_view text, std::string_view bytes) {
  // find_last_of looks for every byte of the set at every position; the scan asks for one byte per
  // name of a large directory.
  if (!HasLeadBytes()) return bytes.size() == 1 ? text.rfind(bytes[0]) : text.find_last_of(bytes);
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); i += CharSize(text, i)) {
    if (bytes.find(text[i]) != std::string_view::npos) found = i;
  }
  return found;
}

}  // namespace platform
