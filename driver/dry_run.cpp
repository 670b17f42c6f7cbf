/*
 * Runs the sets' writes against a disk in memory and later compares the kept bytes with the real
 * files. Write ties each set to the number of its replacement; Report and ChangedPaths use that
 * number to find the path, the new bytes and what is on disk. All writes must therefore come
 * before either of them.
 */
#include "driver/dry_run.h"

#include <utility>

#include "animparams/idle_churn.h"
#include "driver/unified_diff.h"

namespace driver {

bool DryRun::Write(animparams::AnimParamsFile& set, bool idle, const std::string* rendered) {
  // The count before the write is also the number that the new replacement gets, which is why it
  // is stored below.
  const size_t before = disk.ReplacementCount();
  const bool written = set.Write(rendered);
  // A write that is refused before it reaches the disk changes nothing.
  if (disk.ReplacementCount() > before)
    writes.push_back({set.OwnFileName(), set.AddedCount(), before, idle});
  return written;
}

// Neither the writes nor the messages are cleared, so a second call would say everything again.
size_t DryRun::Report(animparams::Console& console, platform::Output* diff, platform::Output* list,
                      const ShownPath& diffName, const ShownPath& listName) {
  size_t changing = 0;
  std::string onDisk;
  for (const Written& write : writes) {
    const size_t i = write.replacement;
    const bool there = disk.ReadOnDisk(i, &onDisk) == platform::ReadStatus::kOk;
    if (!there) onDisk.clear();
    const std::string& bytes = disk.BytesOf(i);
    // A write that would fail has said so as the real one does; it changes nothing.
    if (!disk.Done(i) || (there && onDisk == bytes)) continue;
    // The idle ordering's own churn is what every real run writes again.
    if (there && write.idle && disk.Done(i) && animparams::OnlyReordersOrLowersIds(onDisk, bytes)) {
      console.Say(animparams::kWouldOnlyReorder, write.heldName);
    } else {
      console.Say(animparams::kWouldChange, write.heldName, std::to_string(write.added));
      ++changing;
    }
    // Two sets may write one file: each write has its line above, but the diff and the list take
    // the file once. An idle file that is only reordered is not counted, yet still reaches both.
    if (!disk.FirstOfItsFile(i)) continue;
    if (diff != nullptr) {
      const std::string name = diffName(disk.PathOf(i));
      if (!name.empty()) WriteUnifiedDiff(there ? &onDisk : nullptr, bytes, name, *diff);
    }
    if (list != nullptr) list->Write(listName(disk.PathOf(i)) + "\n");
  }
  for (const Message& message : messages)
    console.Say(message.format, message.first, message.second);
  console.Say(animparams::kDryRunDone);
  return changing;
}

std::vector<std::string> DryRun::ChangedPaths() {
  std::vector<std::string> changed;
  std::string onDisk;
  for (const Written& write : writes) {
    const size_t i = write.replacement;
    if (!disk.FirstOfItsFile(i)) continue;
    // A file that cannot be read counts as changed, as a new one does.
    if (disk.ReadOnDisk(i, &onDisk) == platform::ReadStatus::kOk && onDisk == disk.BytesOf(i))
      continue;
    changed.push_back(disk.PathOf(i));
  }
  return changed;
}

void DryRun::SayInReport(const char* format, std::string first, std::string second) {
  messages.push_back({format, std::move(first), std::move(second)});
}

}  // namespace driver
