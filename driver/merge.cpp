#include "driver/merge.h"

#include <cstdint>
#include <string>

#include "animparams/param_merge.h"

namespace driver {

int RunMerge(const Options& options, platform::FileSystem& disk, animparams::Console& console) {
  const std::vector<std::string>& files = options.mergeFiles;
  // PATH (git's %P) names the file as the work tree does; without it, OURS stands for it.
  const std::string& shown = files.size() > 3 ? files[3] : files[1];
  int32_t type = 0;
  if (files.size() > 3 && !animparams::MergeTypeOf(disk, console, files[3], &type)) return -1;
  if (type == 0) type = animparams::A;
  switch (animparams::MergeParamFiles(disk, console, type, files[0], files[1], files[2], shown)) {
    case animparams::MergeStatus::kClean:
      return 0;
    case animparams::MergeStatus::kConflict:
      return kExitConflict;
    case animparams::MergeStatus::kFailed:
      break;
  }
  return -1;
}

}  // namespace driver
