/*
 * Reads a file's bytes before passing its replacement on, so that a successful write of identical
 * bytes stays off the list.
 */
#include "driver/change_list.h"

#include <algorithm>

namespace driver {

platform::WriteResult ChangeList::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                                   const platform::FileStamp* expected) {
  std::string old;
  const bool there = disk.ReadFileBytes(path, &old) == platform::ReadStatus::kOk;
  platform::WriteResult result = disk.ReplaceFileBytes(path, bytes, expected);
  // A file that could not be read before counts as changed, even when the new bytes are empty.
  if (result == platform::WriteStatus::kOk && (!there || old != bytes) &&
      std::find(changed.begin(), changed.end(), path) == changed.end())
    changed.push_back(path);
  return result;
}

}  // namespace driver
