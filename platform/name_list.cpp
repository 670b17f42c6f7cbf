#include "platform/name_list.h"

#include <memory>

#include "platform/background.h"

namespace platform {

// Lists of at least this many names move their bytes in parts on several threads: a directory of a
// million names is sorted on a thread that nothing else waits on but the run itself, and moving
// its names, each from a place of its own, took a tenth of a second.
constexpr size_t kPartsFrom = size_t{1} << 16;
constexpr size_t kParts = 4;

void NameList::Reorder(const std::vector<uint32_t>& from) {
  std::vector<Span> moved;
  moved.reserve(from.size());
  size_t end = 0;
  for (uint32_t i : from) {
    moved.push_back(Span(end, spans[i].Size()));
    end += spans[i].Size();
  }
  std::string movedBytes(end, '\0');
  const size_t parts = from.size() >= kPartsFrom ? kParts : 1;
  const auto copyPart = [&](size_t part) {
    const size_t stop = from.size() * (part + 1) / parts;
    for (size_t i = from.size() * part / parts; i < stop; ++i) {
      std::memcpy(&movedBytes[moved[i].Offset()], bytes.data() + spans[from[i]].Offset(),
                  moved[i].Size());
    }
    return true;
  };
  std::vector<std::unique_ptr<Background<bool>>> helpers;
  for (size_t part = 1; part < parts; ++part)
    helpers.push_back(
        std::make_unique<Background<bool>>([&copyPart, part] { return copyPart(part); }));
  copyPart(0);
  for (const auto& helper : helpers) helper->Take();
  bytes.swap(movedBytes);
  spans.swap(moved);
}

}  // namespace platform
