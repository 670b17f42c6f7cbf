// A disk that passes every operation on to another one: a wrapper that changes one or two of them
// derives from it and overrides only those.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

// Each call goes straight to the wrapped disk, so an override here changes only calls made through
// the wrapper: when the inner disk uses one of its own operations inside another, it runs its own
// version. A derived class that changes reading, for example, has no effect on what
// ReplaceFileBytes does inside. Wrappers can be stacked, as inner may itself be one.
class PassingFileSystem : public FileSystem {
 public:
  // Everything goes to inner, which must outlive this.
  explicit PassingFileSystem(FileSystem& inner) : disk(inner) {}

  NameList FindEntries(const std::string& heldPattern) override {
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
  bool FindWriteTarget(const std::string& path, WriteTarget* target) override {
    return disk.FindWriteTarget(path, target);
  }
  // The default is repeated because C++ takes default arguments from the static type: without it a
  // call on a PassingFileSystem would have to name stamp.
  ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                           FileStamp* stamp = nullptr) override {
    return disk.ReadFileBytes(path, bytes, stamp);
  }
  WriteResult CheckWritable(const std::string& path) override { return disk.CheckWritable(path); }
  WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                               const FileStamp* expected = nullptr) override {
    return disk.ReplaceFileBytes(path, bytes, expected);
  }
  EnterResult EnterDirectory(const std::string& path) override { return disk.EnterDirectory(path); }
  std::string FinalPath(const std::string& path) override { return disk.FinalPath(path); }
  bool HasDirectory(const std::string& heldDirectory) override {
    return disk.HasDirectory(heldDirectory);
  }
  DirectoryStamp StampDirectory(const std::string& heldDirectory) override {
    return disk.StampDirectory(heldDirectory);
  }
  bool IsReadOnly(const std::string& path) override { return disk.IsReadOnly(path); }

 protected:
  // Derived classes reach the unchanged operation through this. Being a reference, it cannot be
  // pointed at another disk later.
  FileSystem& disk;
};

}  // namespace platform
