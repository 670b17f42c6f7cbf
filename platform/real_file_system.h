// The disk of the system the tool runs on: POSIX or Windows, one source each.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace platform {

#ifdef _WIN32
// Removes temp, the temporary file of a replacement of path that holds nothing the user needs,
// beside target (the file replaced; both "\\?\" paths). One that cannot be removed is noted in
// *left, named in the directory as path gives it.
void RemoveTemporaryFile(const std::string& path, const std::wstring& target,
                         const std::wstring& temp, LeftFile* left);
#endif

class RealFileSystem final : public FileSystem {
 public:
  NameList FindEntries(const std::string& heldPattern) override;
  bool CanSearch(const std::string& heldDirectory) override;
  std::string ResolvePath(const std::string& heldName) override;
  bool SameFile(const std::string& heldA, const std::string& heldB) override;
  bool FindWriteTarget(const std::string& path, WriteTarget* target) override;
  ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                           FileStamp* stamp = nullptr) override;
  WriteResult CheckWritable(const std::string& path) override;
  WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                               const FileStamp* expected = nullptr) override;
  EnterResult EnterDirectory(const std::string& path) override;
  std::string FinalPath(const std::string& path) override;
  bool HasDirectory(const std::string& heldDirectory) override;
  DirectoryStamp StampDirectory(const std::string& heldDirectory) override;
  bool IsReadOnly(const std::string& path) override;

  // Windows: a file that another program holds open without sharing its deletion (an editor, a
  // virus scanner, a reader) cannot be replaced while it is open, so the replacement is tried
  // again after short waits, about a second in all. Each wait is wait(ms); a test takes its turn
  // there. Unset, the thread sleeps.
  std::function<void(int ms)> heldWait;

 private:
  // POSIX: the working directory's path, without symlinks, asked of the system once and again
  // after EnterDirectory; empty while not known. Set only by a call that learns it (SameFile,
  // FindWriteTarget, FinalPath), and only read once known: after one FinalPath that found it, the
  // calls that read the disk may run on several threads at once. A listing never touches it.
  std::string workingDirectory;
};

}  // namespace platform
