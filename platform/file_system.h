// Everything the tool does on the disk, behind one interface: the run is handed the real one, and
// a dry run one that keeps its replacements in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/name_list.h"

namespace platform {

enum class ReadStatus {
  kOk,
  kMissing,  // no such file, a path component that is no directory, a name too long, a directory,
             // a name with a NUL byte (it names no file)
  kUnreadable,  // there, but it cannot be read, or it is no regular file (device, FIFO, socket)
};

enum class WriteStatus {
  kOk,
  kCannotOpen,   // refused before any temporary file existed; the target is untouched
  kCannotWrite,  // writing, syncing or renaming the temporary file failed; it was removed
  kChanged,      // the target is no longer the file that was read; the temporary file was removed
};

// What a call on a file gave, and why: the reason travels with the answer, whichever thread made
// the call. Compared with a status, a result compares as its status.
template <class Status>
struct Result {
  // Not explicit: a status on its own is a result without a reason.
  Result(Status answer = Status::kOk, std::string why = {})
      : status(answer), reason(std::move(why)) {}

  Status status;
  // Why status is not kOk, in the system's words ("Is a directory", "Access is denied."), also
  // for a read that found no file or a directory; empty for kOk and where the disk cannot tell.
  std::string reason;

  friend bool operator==(const Result& a, const Result& b) {
    return a.status == b.status && a.reason == b.reason;
  }
  friend bool operator!=(const Result& a, const Result& b) { return !(a == b); }
  friend bool operator==(const Result& a, Status b) { return a.status == b; }
  friend bool operator==(Status a, const Result& b) { return a == b.status; }
  friend bool operator!=(const Result& a, Status b) { return a.status != b; }
  friend bool operator!=(Status a, const Result& b) { return a != b.status; }
};

using ReadResult = Result<ReadStatus>;

// A temporary file that a replacement left beside its target.
struct LeftFile {
  std::string path;        // the temporary file; empty when none was left
  bool newerSave = false;  // it holds a save of the target made during the replacement, which
                           // must not be lost; else a copy that the run no longer needs
  std::string reason;      // why it could not be removed, in the system's words (not a save)
};

// What a replacement gave, and the temporary file it left, whatever its status: one whose
// removal failed, or one that holds another program's save.
struct WriteResult : Result<WriteStatus> {
  using Result<WriteStatus>::Result;
  // Not explicit: a status and its reason are a result that left no file.
  WriteResult(Result<WriteStatus> result) : Result<WriteStatus>(std::move(result)) {}

  LeftFile left;
};

// What tells a file from another one and one of its versions from the next: a file that is edited,
// replaced by another, deleted or created gets another stamp.
struct FileStamp {
  bool exists = false;
  uint64_t volume = 0;  // the device, or the volume's serial number
  uint64_t file = 0;    // the inode, or the file index
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;  // the last modification, as finely as the system keeps it
  int64_t modifiedFraction = 0;

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && volume == other.volume && file == other.file &&
           size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedFraction == other.modifiedFraction;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// What the system keeps of a directory itself: the time of its last change moves when an entry is
// made, removed or renamed in it, where the file system keeps that time (not FAT, not every
// network share).
struct DirectoryStamp {
  FileStamp stamp;  // the directory's identity and change time; exists false: the disk cannot tell
  bool settled = false;  // the time lies further back than the file system's granularity, so a
                         // change from now on gives another time
};

// The coarsest time a file system keeps (FAT's two seconds): a stamp this close to now may still
// be the time of a change to come.
inline constexpr int64_t kStampGranularitySeconds = 2;

// The file that a replacement of a path writes.
struct WriteTarget {
  std::string path;  // the path itself, or, where a write through a dangling symbolic link makes
                     // the file it points at (POSIX), where the links lead
  std::string key;   // the same text for every name of that file: absolute, the links of its
                     // directories followed, in one case where the system ignores case
  bool nameExists = false;  // something is there under the path itself (a dangling link too)
  bool fileExists = false;  // something is there where path leads
};

// A replacement's temporary file is named kTemporaryPrefix, six letters or digits, then
// kTemporarySuffix.
inline constexpr char kTemporaryPrefix[] = ".AddAnims-";
inline constexpr char kTemporarySuffix[] = ".tmp";

enum class EnterStatus {
  kOk,
  kMissing,       // nothing of that name
  kNotDirectory,  // there, but no directory
  kCannotEnter,   // a directory that cannot be made the working directory (permissions)
};
using EnterResult = Result<EnterStatus>;

// Held names are names as the tool holds them ("\\" and "/" both separate); paths are names of
// this system, as ResolvePath gives them.
class FileSystem {
 public:
  virtual ~FileSystem();

  // Lists the entries of the pattern's directory whose names match its last component (see
  // MatchesWildcard), files and directories alike, sorted by NtfsLess. Empty when the directory
  // is missing or holds no match. A directory that is there but cannot be listed, or whose
  // listing stops on an error (EIO, EMFILE, EACCES), gives a list marked Failed, with the
  // reason. Names are held in the system's code page: where it lacks a character of the name
  // (Windows), that becomes the control byte SUB (0x1a).
  virtual NameList FindEntries(const std::string& heldPattern) = 0;

  // True when the directory is there and its entries can be listed, so that an empty FindEntries
  // of a pattern in it means that nothing matches.
  virtual bool CanSearch(const std::string& heldDirectory) = 0;

  // True when a directory of that held name is there, whether or not it can be listed. A disk
  // that cannot tell says whether it can be searched.
  virtual bool HasDirectory(const std::string& heldDirectory);

  // Turns a held name into a path of this system. Where the system's names keep case, a
  // component that does not exist as written is read as Windows reads it (trailing dots and
  // blanks gone), and resolves to an entry of its directory that is equal ignoring ASCII case
  // (the first in NTFS order); one that matches nothing stays as read.
  virtual std::string ResolvePath(const std::string& heldName) = 0;

  // True when two held names lead to the same file: the same file on disk, or, when either does
  // not exist, the same resolved path.
  virtual bool SameFile(const std::string& heldA, const std::string& heldB) = 0;

  // Where ReplaceFileBytes(path) would put its file, for a disk that keeps replacements of its own
  // (the dry run's). False when path names no file (empty, a NUL byte) or the system cannot tell
  // where it leads (no working directory); the replacement would then be refused too.
  virtual bool FindWriteTarget(const std::string& path, WriteTarget* target) = 0;

  // Reads the whole file at path as raw bytes into *bytes (left empty unless kOk). A stamp, when
  // asked for, tells the file that was read (kOk) or that there was none (kMissing).
  virtual ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                                   FileStamp* stamp = nullptr) = 0;

  // Makes every check that ReplaceFileBytes makes before it creates its temporary file, and
  // nothing else.
  virtual WriteResult CheckWritable(const std::string& path) = 0;

  // Replaces the file at path with bytes, atomically: a temporary file (see kTemporaryPrefix)
  // beside the target (symlinks followed) gets the old file's permissions, is synced and renamed
  // over the target. On any failure the target keeps its old bytes. With an expected stamp (from
  // ReadFileBytes), the target must still be that file (or still not be there), else kChanged and
  // the target is left as it is: a last look before the rename, and where the system allows, the
  // rename itself (one that never replaces a file where there was none; on Linux one that swaps,
  // looks at the file that came out and swaps it back if it is another). Only the run's own
  // temporary file is ever removed.
  virtual WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                       const FileStamp* expected = nullptr) = 0;

  // Makes path (relative to the current working directory, or absolute) the working directory;
  // a kCannotEnter tells why.
  virtual EnterResult EnterDirectory(const std::string& path) = 0;

  // The absolute path of the file that path (of this system, relative to the working directory)
  // leads to, as the system holds it: links followed and each existing component spelt as its
  // directory lists it (the name of a new file, or of a dangling link's target, as written).
  // Empty when the disk cannot tell.
  virtual std::string FinalPath(const std::string& path);

  // The stamp of a held directory, with whether its time is settled; a stamp of no directory
  // when it is not there or the disk keeps none.
  virtual DirectoryStamp StampDirectory(const std::string& heldDirectory);
  // True when path is a file that the system marks read-only for this user (no write permission,
  // the read-only attribute): one that a version control system keeps until it is checked out.
  // False where the disk cannot tell.
  virtual bool IsReadOnly(const std::string& path);
};

}  // namespace platform
