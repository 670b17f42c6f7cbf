/*
 * Rebuilds a packed listing in a given order: the new spans are laid out first, then the bytes are
 * copied to match, and both are swapped in.
 */
#include "platform/name_list.h"

#include <cstring>

namespace platform {

void NameList::Reorder(const std::vector<uint32_t>& from) {
  std::vector<Span> moved;
  moved.reserve(from.size());
  size_t end = 0;
  for (uint32_t i : from) {
    moved.push_back(Span(end, spans[i].Size()));
    end += spans[i].Size();
  }
  std::string movedBytes(end, '\0');
  for (size_t i = 0; i < from.size(); ++i) {
    std::memcpy(&movedBytes[moved[i].Offset()], bytes.data() + spans[from[i]].Offset(),
                moved[i].Size());
  }
  // Views handed out earlier dangle once the old buffer goes.
  bytes.swap(movedBytes);
  spans.swap(moved);
}

}  // namespace platform
