#include "platform/name_list.h"

#include "platform/background.h"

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
  // A large list's bytes move in parts on several threads: in a run over one directory of a
  // million names the whole run waits for its listing, and moving its names, each read from a
  // place of its own, took a tenth of a second.
  const size_t parts = PartsFor(from.size());
  InParts(parts, [&](size_t part) {
    const size_t stop = from.size() * (part + 1) / parts;
    for (size_t i = from.size() * part / parts; i < stop; ++i) {
      std::memcpy(&movedBytes[moved[i].Offset()], bytes.data() + spans[from[i]].Offset(),
                  moved[i].Size());
    }
  });
  bytes.swap(movedBytes);
  spans.swap(moved);
}

}  // namespace platform
