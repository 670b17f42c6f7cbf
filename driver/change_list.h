// For --list in a real run: the disk of the run, and the files whose bytes the run changed.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace driver {

// Passes everything on to the disk, and notes each replacement that took and changed its file.
class ChangeList final : public platform::FileSystem {
 public:
  explicit ChangeList(platform::FileSystem& realDisk) : disk(realDisk) {}

  platform::NameList FindEntries(const std::string& heldPattern) override {
    return disk.FindEntries(heldPattern);
  }
  bool CanSearch(const std::string& heldDirectory) override {
    return disk.CanSearch(heldDirectory);
  }
  std::string ResolvePath(const std::string& heldName) override {
    return disk.ResolvePath(heldName);
  }
  bool SameFile(const std::string& heldA, const std::string& heldB) override {
    return disk.SameFile(heldA, heldB);
  }
  platform::ReadStatus ReadFileBytes(const std::string& path, std::string* bytes,
                                     platform::FileStamp* stamp = nullptr) override {
    return disk.ReadFileBytes(path, bytes, stamp);
  }
  platform::WriteStatus CheckWritable(const std::string& path) override {
    return disk.CheckWritable(path);
  }
  platform::WriteStatus ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                         const platform::FileStamp* expected = nullptr) override;
  platform::EnterStatus EnterDirectory(const std::string& path) override {
    return disk.EnterDirectory(path);
  }

  // The paths of the files changed, in the order of their first change, each once.
  const std::vector<std::string>& Changed() const { return changed; }

 private:
  platform::FileSystem& disk;
  std::vector<std::string> changed;
};

}  // namespace driver
