#include "driver/orphans.h"

#include <algorithm>
#include <cstdint>

#include "animparams/anim_text.h"
#include "animparams/folded_id_set.h"
#include "animparams/messages.h"

namespace driver {
namespace {

// A block that ran to the end of its file may lack its last line feed; Write gives it back.
bool HoldsOnly(std::string_view lines, std::string_view newAnimLines) {
  if (lines == newAnimLines) return true;
  return lines.size() + 1 == newAnimLines.size() && newAnimLines.substr(0, lines.size()) == lines;
}

// Why a block that does not hold only newAnimLines is kept; the test of the last line feed as
// above.
KeptFor WhyKept(std::string_view lines, std::string_view newAnimLines) {
  if (lines.empty()) return KeptFor::kNoLines;
  std::vector<size_t> seen;  // where in newAnimLines each line was found: a repeat is an edit
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end == std::string_view::npos ? end : end + 1);
    lines.remove_prefix(line.size());
    const size_t at = newAnimLines.find(line);
    // A line of newAnimLines starts where it is found and ends at a line feed or its end.
    const bool whole = at != std::string_view::npos && (at == 0 || newAnimLines[at - 1] == '\n') &&
                       (line.back() == '\n' || at + line.size() == newAnimLines.size() ||
                        newAnimLines[at + line.size()] == '\n');
    if (!whole || std::find(seen.begin(), seen.end(), at) != seen.end()) return KeptFor::kOwnLines;
    seen.push_back(at);
  }
  const size_t newLines =
      static_cast<size_t>(std::count(newAnimLines.begin(), newAnimLines.end(), '\n') +
                          (!newAnimLines.empty() && newAnimLines.back() != '\n' ? 1 : 0));
  return seen.size() == newLines ? KeptFor::kReordered : KeptFor::kSomeOfANewAnims;
}

}  // namespace

const char* KeptMessage(KeptFor why) {
  switch (why) {
    case KeptFor::kNoLines:
      return animparams::kKeptEmptyOrphan;
    case KeptFor::kSomeOfANewAnims:
      return animparams::kKeptPartOrphan;
    case KeptFor::kReordered:
      return animparams::kKeptReorderedOrphan;
    case KeptFor::kOwnLines:
      break;
  }
  return animparams::kKeptOrphan;
}

Orphans FindOrphans(const animparams::AnimParamsFile& set,
                    const std::vector<std::string_view>& names, std::string_view newAnimLines) {
  // Every entry counts, also those that the scan leaves out (a name ending in "s" in a symmetry
  // directory, a name with a control byte): the block's anim is there.
  animparams::FoldedIdSet table;
  bool built = false;
  // The directory's order is mostly the set's, so the name after the one found last is most often
  // the next block's: a look at it, in order through memory, spares most lookups, and in a
  // directory in the set's order the table is never built.
  size_t next = 0;
  const auto named = [&](std::string_view id) {
    if (next < names.size() && animparams::CompareIgnoringCase(names[next], id) == 0) {
      ++next;
      return true;
    }
    if (!built) {
      table.Reserve(names.size());
      for (size_t i = 0; i < names.size(); ++i) table.Insert(static_cast<uint32_t>(i), names[i]);
      built = true;
    }
    size_t found = 0;
    const auto nameOf = [&](uint32_t i) {
      found = i;  // the last name compared: the one found, when the lookup finds one
      return names[i];
    };
    if (!table.Contains(id, nameOf)) return false;
    next = found + 1;
    return true;
  };
  Orphans orphans;
  orphans.searched = true;
  size_t block = 0;
  set.ForEachEntry([&](std::string_view id, std::string_view lines) {
    const size_t at = block++;
    if (named(id)) return;
    const bool untouched = HoldsOnly(lines, newAnimLines);
    orphans.ids.emplace_back(id);
    orphans.untouched.push_back(untouched);
    orphans.keptFor.push_back(WhyKept(lines, newAnimLines));
    if (!untouched) return;
    if (orphans.prunable.empty()) orphans.prunable.resize(set.Size());
    orphans.prunable[at] = true;
  });
  return orphans;
}

}  // namespace driver
