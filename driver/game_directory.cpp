/*
 * Both functions walk the table of anim types: one stops at the first source directory that
 * exists, the other resolves the configured names of all types into lines.
 */
#include "driver/game_directory.h"

#include <string>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"

namespace driver {
bool IsGameDirectory(platform::FileSystem& disk, animparams::Console& console) {
  for (const animparams::AnimTypeInfo& type : animparams::kAnimTypes) {
    if (disk.HasDirectory(type.sourceDirectory)) return true;
  }
  console.SayError(animparams::kNoGameDirectory);
  return false;
}

int PrintFiles(platform::FileSystem& disk, animparams::Console& console, const PathNamer& namer,
               platform::Output& out) {
  // Used only to look up configured file names by slot; Init is not called, so no parameter file
  // is read.
  animparams::AnimParamsFile set(disk, console);
  if (!set.LoadConfig(animparams::kConfigFileName)) return -1;
  std::string lines;
  for (const animparams::AnimTypeInfo& type : animparams::kAnimTypes) {
    const int slot = animparams::SlotOf(type.type);
    lines += std::to_string(type.type) + "\t" +
             namer.ListName(disk.ResolvePath(set.FileName(slot))) + "\t" +
             namer.ListName(disk.ResolvePath(type.sourceDirectory)) + "\n";
  }
  out.Write(lines);
  return 0;
}

}  // namespace driver
