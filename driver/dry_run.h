// A run that writes nothing: the sets write through a disk that keeps their files in memory, and
// the report tells which files the real run would change.
#pragma once

#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "platform/dry_run_file_system.h"

namespace driver {

class DryRun {
 public:
  explicit DryRun(platform::FileSystem& realDisk) : disk(realDisk) {}

  // The disk that the dry run's sets must read and write through.
  platform::FileSystem& Disk() { return disk; }

  // Writes the set, in memory, and remembers it for the report. False when the real write would
  // fail.
  bool Write(animparams::AnimParamsFile& set);

  // Prints one line for each file that would change, in the order of the writes, then the
  // closing line. True when a file would change.
  bool Report(animparams::Console& console);

 private:
  struct Written {
    std::string heldName;
    size_t added;
    size_t replacement;  // its number in disk
  };

  platform::DryRunFileSystem disk;
  std::vector<Written> writes;
};

}  // namespace driver
