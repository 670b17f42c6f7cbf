// A disk in memory for unit tests: files and directories, failures on demand, and a log of what
// was read, checked, written, listed and entered. Names resolve as on the POSIX disk: "\\" and "/"
// both separate, and a component that is not there as written is found ignoring ASCII case (the
// first in NTFS order); trailing dots and blanks are kept. It has no links and no temporary files;
// what depends on those is the real disk's to test. One thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animparams/messages.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace testing_support {

class MemoryFileSystem final : public platform::FileSystem {
 public:
  // What can be made to fail, and how the disk then answers.
  enum class Fault {
    kCannotRead,   // a file: reads give kUnreadable (no permission, a FIFO, a bad sector)
    kCannotOpen,   // a file: checks and replacements give kCannotOpen (read-only); a directory:
                   // no file in it can be replaced or made
    kCannotWrite,  // a file: the checks pass, then writing, syncing or renaming fails
    kCannotList,   // a directory: its entries cannot be listed
  };

  // The setup of a test, logged nowhere. Paths are taken as the disk's calls take them: relative
  // to the working directory, "/" or "\\" between components.
  // Makes a file with bytes, and the directories above it. A file that is there is replaced by a
  // new one, as an editor's save by rename does.
  void AddFile(const std::string& path, std::string_view bytes);
  void AddDirectory(const std::string& path);
  // Writes bytes into a file that is there, in place: the same file, a later time.
  void EditFile(const std::string& path, std::string_view bytes);
  // Removes a file, or a directory with everything in it.
  void Remove(const std::string& path);
  void Fail(const std::string& path, Fault fault);

  // The bytes of the file at path; "<missing>" when no file is there.
  std::string Bytes(const std::string& path) const;
  // Every file, by its path from the root, with its bytes.
  std::map<std::string, std::string> Files() const;
  // What the disk was asked, one line a call, paths from the root: "read a_Anims.ini",
  // "check a_Anims.ini", "replace a_Anims.ini", "list actors/sub_anim/*.anm", "enter game".
  // Resolutions, same-file tests, CanSearch and FindWriteTarget are not logged. Taken, so each call
  // gives what came since the last one.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // Called by each replacement after its checks, right before it looks at the expected stamp: as
  // late as an artist's save can come.
  std::function<void()> beforeReplace;

  // A directory's change time moves with each entry made, removed or replaced in it; false: it
  // never moves, as on FAT. Its stamps are settled unless told otherwise: false, a clock so coarse
  // that a change may come within the time of the last one.
  bool directoryTimes = true;
  bool directoryTimesSettled = true;

  platform::NameList FindEntries(const std::string& heldPattern) override;
  bool CanSearch(const std::string& heldDirectory) override;
  std::string ResolvePath(const std::string& heldName) override;
  bool SameFile(const std::string& heldA, const std::string& heldB) override;
  bool FindWriteTarget(const std::string& path, platform::WriteTarget* target) override;
  platform::ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                                     platform::FileStamp* stamp = nullptr) override;
  platform::WriteResult CheckWritable(const std::string& path) override;
  platform::WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                         const platform::FileStamp* expected = nullptr) override;
  platform::DirectoryStamp StampDirectory(const std::string& heldDirectory) override;
  platform::EnterResult EnterDirectory(const std::string& path) override;

 private:
  struct Node {
    bool directory = false;
    std::string bytes;
    uint64_t file = 0;  // a new number for each new file
    int64_t modified = 0;
  };

  // The path from the root of a path relative to the working directory: "." and ".." taken,
  // components joined by "/", "" for the root.
  std::string FromRoot(const std::string& path) const;
  const Node* Find(const std::string& fromRoot) const;
  bool Faulty(const std::string& fromRoot, Fault fault) const;
  platform::FileStamp StampOf(const std::string& fromRoot) const;
  platform::WriteStatus Check(const std::string& fromRoot) const;
  void MakeDirectories(const std::string& fromRoot);
  // An entry of the directory was made, removed or replaced.
  void EntryChanged(const std::string& directoryFromRoot);

  std::map<std::string, Node> nodes{{"", Node{true, {}, 1, 0}}};  // by path from the root
  std::set<std::pair<std::string, Fault>> faults;
  std::string workingDirectory;  // from the root
  uint64_t lastFile = 1;
  int64_t clock = 0;
  std::vector<std::string> log;
};

// What a parameter set needs in a unit test: a disk in memory, and a console that keeps what is
// said.
struct MemorySurroundings {
  MemoryFileSystem disk;
  platform::StringOutput output;
  animparams::Console console{output, output};
  // What was said since the last call.
  std::string Said() { return output.Take(); }
};

}  // namespace testing_support
