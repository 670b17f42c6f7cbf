// For --list in a real run: the disk of the run, and the files whose bytes the run changed.
#pragma once

#include <string>
#include <vector>

#include "platform/passing_file_system.h"

namespace driver {

// Passes everything on to the disk, and notes each replacement that took and changed its file.
class ChangeList final : public platform::PassingFileSystem {
 public:
  explicit ChangeList(platform::FileSystem& realDisk) : PassingFileSystem(realDisk) {}

  platform::WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                         const platform::FileStamp* expected = nullptr) override;

  // The paths of the files changed, in the order of their first change, each once.
  const std::vector<std::string>& Changed() const { return changed; }

 private:
  std::vector<std::string> changed;
};

}  // namespace driver
