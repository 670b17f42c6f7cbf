// Orphans: the blocks of a parameter set whose anim is gone, found by their id among the names of
// the type's source directory, over the listing the scan made (the name after the last one found
// first, a hash table of the names when that misses).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"

namespace driver {

// Why an orphan block is not the tool's own new block.
enum class KeptFor {
  kOwnLines,         // a line that the tool never writes
  kNoLines,          // nothing at all
  kSomeOfANewAnims,  // only lines of a new anim's, but not all of them
  kReordered,        // all of a new anim's lines, each once, in another order
};

struct Orphans {
  bool searched = false;  // false when the directory is missing or cannot be searched: no orphans
  // The orphan blocks' ids as the set stores them, in the set's order.
  std::vector<std::string> ids;
  // Of each orphan in ids: whether it holds only the lines that the tool gives a new anim.
  std::vector<bool> untouched;
  // Of each orphan in ids: why --prune would keep it, read only where untouched is false.
  std::vector<KeptFor> keptFor;
  // One flag per block of the set, set for the untouched orphans; empty when there is none.
  std::vector<bool> prunable;
};

// The message of --prune for an orphan that it keeps.
const char* KeptMessage(KeptFor why);

// The orphans of set: the blocks whose id equals none of names ignoring case, the name parts of
// the entries that a search of the type's source directory found. newAnimLines: the lines of the
// type's new blocks.
Orphans FindOrphans(const animparams::AnimParamsFile& set,
                    const std::vector<std::string_view>& names, std::string_view newAnimLines);

}  // namespace driver
