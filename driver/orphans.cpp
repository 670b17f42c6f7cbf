#include "driver/orphans.h"

#include <cstdint>

#include "animparams/folded_id_set.h"
#include "platform/code_page.h"

namespace driver {
namespace {

// The name before its last ".", as the scan takes an anim id from it.
std::string_view NamePart(std::string_view name) {
  const size_t dot = platform::FindLastOf(name, ".");
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// A block that ran to the end of its file may lack its last line feed; Write gives it back.
bool HoldsOnly(std::string_view lines, std::string_view newAnimLines) {
  if (lines == newAnimLines) return true;
  return lines.size() + 1 == newAnimLines.size() && newAnimLines.substr(0, lines.size()) == lines;
}

}  // namespace

Orphans FindOrphans(const animparams::AnimParamsFile& set, const std::vector<std::string>& found,
                    std::string_view newAnimLines) {
  // Every entry counts, also those that the scan leaves out (a name ending in "s" in a symmetry
  // directory, a name with a control byte): the block's anim is there.
  animparams::FoldedIdSet names;
  for (size_t i = 0; i < found.size(); ++i)
    names.Insert(static_cast<uint32_t>(i), NamePart(found[i]));
  const auto nameOf = [&](uint32_t i) { return NamePart(found[i]); };
  Orphans orphans;
  orphans.searched = true;
  size_t block = 0;
  set.ForEachEntry([&](std::string_view id, std::string_view lines) {
    const size_t at = block++;
    if (names.Contains(id, nameOf)) return;
    const bool untouched = HoldsOnly(lines, newAnimLines);
    orphans.ids.emplace_back(id);
    orphans.untouched.push_back(untouched);
    if (!untouched) return;
    if (orphans.prunable.empty()) orphans.prunable.resize(set.Size());
    orphans.prunable[at] = true;
  });
  return orphans;
}

}  // namespace driver
