// The disk of a dry run: the real one for everything that is there, with the run's replacements
// kept in memory. Every later read, search, resolution and same-file test of the run sees them,
// so a dry run takes the same road as the real run would, and nothing is ever written. All it
// learns of the disk it asks the disk it wraps, and a replacement that the disk would refuse is
// refused with the disk's own status.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

class DryRunFileSystem final : public FileSystem {
 public:
  // Reads, searches and checks go to realDisk, which must outlive this.
  explicit DryRunFileSystem(FileSystem& realDisk) : disk(realDisk) {}

  NameList FindEntries(const std::string& heldPattern) override;
  // The run writes no directory, so the disk's are the ones.
  bool CanSearch(const std::string& heldDirectory) override {
    return disk.CanSearch(heldDirectory);
  }
  std::string ResolvePath(const std::string& heldName) override;
  bool SameFile(const std::string& heldA, const std::string& heldB) override;
  // The disk's answer, where the files that the run made are there too.
  bool FindWriteTarget(const std::string& path, WriteTarget* target) override;
  ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                           FileStamp* stamp = nullptr) override;
  WriteResult CheckWritable(const std::string& path) override;
  // Makes the real replacement's checks; when they pass, the bytes are kept in memory.
  WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                               const FileStamp* expected = nullptr) override;
  EnterResult EnterDirectory(const std::string& path) override;
  // The run makes no directory, and a file it made in memory is where the disk would make it.
  std::string FinalPath(const std::string& path) override { return disk.FinalPath(path); }
  bool HasDirectory(const std::string& heldDirectory) override {
    return disk.HasDirectory(heldDirectory);
  }
  // A file the run made in memory is in a listing without moving the disk's stamp: then none.
  DirectoryStamp StampDirectory(const std::string& heldDirectory) override {
    return files.empty() ? disk.StampDirectory(heldDirectory) : DirectoryStamp();
  }
  bool IsReadOnly(const std::string& path) override { return disk.IsReadOnly(path); }

  // How many replacements were asked for so far, refused ones included.
  size_t ReplacementCount() const { return replacements.size(); }

  // Of replacement number i: the path it was asked for; whether the disk took it (its checks
  // passed); the bytes its file ends with, or for a refused one the bytes it was asked to write.
  const std::string& PathOf(size_t i) const { return replacements[i].path; }
  bool Done(size_t i) const { return replacements[i].done; }
  const std::string& BytesOf(size_t i) const;
  // True when replacement i is the first of its file, so that each file is shown once.
  bool FirstOfItsFile(size_t i) const;
  // Reads the bytes that replacement i's file holds on the disk.
  ReadResult ReadOnDisk(size_t i, std::string* bytes);

 private:
  struct Replacement {
    std::string key;    // the file, see FileKey
    std::string path;   // as asked for
    std::string bytes;  // only when refused: what the file would have held
    bool done;
  };
  // A file that the run has replaced: where it was written, and whether the disk holds it.
  struct File {
    std::string path;          // as asked for, or where the links of a name that is a link lead
    std::string directoryKey;  // the FileKey of its directory, taken when it was made (so
                               // that a relative path stays where it was written)
    std::string bytes;
    bool onDisk;
  };

  // The file in memory that path names, or null.
  const File* Find(const std::string& path);
  // One text for each file or directory, whatever name leads to it (see WriteTarget); empty when
  // the disk cannot tell.
  std::string FileKey(const std::string& path);

  FileSystem& disk;
  std::vector<Replacement> replacements;
  std::map<std::string, File> files;  // by FileKey
};

}  // namespace platform
