#include "driver/dry_run.h"

namespace driver {

bool DryRun::Write(animparams::AnimParamsFile& set) {
  const size_t before = disk.ReplacementCount();
  const bool written = set.Write();
  // A write that is refused before it reaches the disk changes nothing.
  if (disk.ReplacementCount() > before)
    writes.push_back({set.OwnFileName(), set.AddedCount(), before});
  return written;
}

bool DryRun::Report(animparams::Console& console) {
  bool any = false;
  for (const Written& write : writes) {
    // A file that cannot be written still counts when it differs: the tree is not up to date.
    if (!disk.Changes(write.replacement)) continue;
    console.Say(animparams::kWouldChange, write.heldName, std::to_string(write.added));
    any = true;
  }
  console.Say(animparams::kDryRunDone);
  return any;
}

}  // namespace driver
