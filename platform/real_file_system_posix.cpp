// The disk on POSIX systems: names resolve as they do on Windows, ignoring case, with "\\" as a
// separator and the trailing dots and blanks that Windows drops dropped.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/code_page.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "platform/real_file_system.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A component as Windows reads it: the last one of a name without its trailing dots and blanks,
// any other without one trailing dot; "." and "..", and a component of dots, stay; one of blanks
// alone is no name at all.
std::string Trimmed(std::string part, bool last) {
  if (part == "." || part == "..") return part;
  size_t size = part.size();
  if (last) {
    while (size > 0 && (part[size - 1] == '.' || part[size - 1] == ' ')) --size;
  } else if (size > 0 && part[size - 1] == '.') {
    --size;
  }
  if (size > 0 || part.find_first_not_of(' ') == std::string::npos) part.resize(size);
  return part;
}

// Calls f(name) for the names in dir but "." and "..", in the order the system gives. Returns 0
// when it listed them all or there is no such directory, else the error that stopped it, which
// readdir tells from the end only by errno. readdir, not std::filesystem: a path object per
// entry costs more than listing a large directory.
template <class F>
int ForEachName(const std::string& dir, F f) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) f(std::string_view(name));
  }
  const int error = errno;
  closedir(stream);
  return error;
}

// The name of an entry of dir that equals name ignoring ASCII case, the first in NTFS order.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  std::string best;
  bool found = false;
  ForEachName(dir, [&](std::string_view entry) {
    if (EqualIgnoringAsciiCase(entry, name) && (!found || NtfsLess(entry, best))) {
      best = entry;
      found = true;
    }
  });
  return found ? best : name;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The system cuts a name at its first NUL byte, which would lead to a file that nobody named.
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

bool IsMissingErrno(int e) { return e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG; }

constexpr char kNotRegular[] = "Not a regular file";

// A failed call's status with its reason in the system's words.
template <class Status>
Result<Status> Failed(Status status, int error) {
  return {status, ErrorText(error)};
}
template <class Status>
Result<Status> Failed(Status status, const char* reason) {
  return {status, reason};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where a name leads once its symlinks are followed, also when the last one points at a file
// that is not there yet: the new file is made there and the link stays.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {  // a longer chain fails as a loop does
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return path;
    link.resize(static_cast<size_t>(n));
    path = link[0] == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return path;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.volume = static_cast<uint64_t>(st.st_dev);
  stamp.file = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.modifiedFraction = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

// Whether target (symlinks followed, see PrepareReplace) is still the file of the stamp, or, for
// a stamp of no file, still not there. lstat: a symlink put in the file's place is another file.
bool StillTheFile(const std::string& target, const FileStamp& expected) {
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return !expected.exists && errno == ENOENT;
  return expected.exists && StampOf(st) == expected;
}

// The components of a name, "/" separated; empty ones (a leading, doubled or trailing "/") left
// out.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A walk down real directories, symlinks resolved: below the working directory (up levels above
// it, then parts) or, after an absolute name, below the root. Each step looks at its component
// through a name relative to where the walk started, so that the system calls of a resolution
// grow with the components written and never with the working directory's depth.
struct Walk {
  bool absolute = false;
  size_t up = 0;
  std::vector<std::string> parts;
  int links = 0;  // symlinks followed, across the whole resolution

  std::string Spelled(const std::string& part) const {
    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < up; ++i) path += "../";
    for (const std::string& p : parts) path += p + "/";
    return path + part;
  }

  // Steps into one component; false where it cannot be resolved (missing, not searchable, a
  // symlink chain too long), as realpath fails there.
  bool Step(const std::string& part) {
    if (part == ".") return true;
    if (part == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      } else if (!absolute) {
        ++up;
      }
      return true;
    }
    const std::string path = Spelled(part);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISLNK(st.st_mode)) {
      parts.push_back(part);
      return true;
    }
    if (++links > 40) return false;  // a longer chain fails as a loop does
    std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    if (target[0] == '/') {
      absolute = true;
      up = 0;
      parts.clear();
    }
    for (const std::string& next : Components(target)) {
      if (!Step(next)) return false;
    }
    return true;
  }
};

// The path at which a file that is not there yet would be made: the symlinks of its deepest
// existing directory resolved, the rest as written. Two names of one new file meet here even when
// one of them leads through a symlinked directory. *workingDirectory is the working directory's
// path without symlinks, asked for here where it is empty; only the components written are walked.
std::string PathToCreate(const std::string& path, std::string* workingDirectory) {
  const std::string followed = FollowLinks(path);
  Walk walk;
  walk.absolute = !followed.empty() && followed[0] == '/';
  if (!walk.absolute && workingDirectory->empty()) {
    // Kept only once known: a call that fails to learn it leaves nothing changed.
    std::error_code ec;
    std::string current = std::filesystem::current_path(ec).native();
    if (!ec) *workingDirectory = std::move(current);
  }
  if (!walk.absolute && workingDirectory->empty()) return {};
  const std::vector<std::string> written = Components(followed);
  size_t done = 0;
  for (; done < written.size(); ++done) {
    Walk next = walk;
    if (!next.Step(written[done])) break;
    walk = std::move(next);
  }
  // Strings, not path objects, which split the whole path again at every step: the working
  // directory's part of it is long in a deep one.
  std::string resolved = walk.absolute || *workingDirectory == "/" ? "" : *workingDirectory;
  const auto up = [&] {
    const size_t slash = resolved.rfind('/');
    resolved.resize(slash == std::string::npos ? 0 : slash);
  };
  for (size_t i = 0; i < walk.up; ++i) up();
  for (const std::string& part : walk.parts) resolved += "/" + part;
  // The rest as written, its "." and ".." taken as the names read.
  for (size_t i = done; i < written.size(); ++i) {
    if (written[i] == "..") {
      up();
    } else if (written[i] != ".") {
      resolved += "/" + written[i];
    }
  }
  return resolved.empty() ? "/" : resolved;
}

// The checks made before a temporary file exists. On success *target is the file to replace
// (symlinks followed), *existing tells whether it exists and *old holds its status.
WriteResult PrepareReplace(const std::string& path, std::string* target, bool* existing,
                           struct stat* old) {
  if (path.empty()) return Failed(WriteStatus::kCannotOpen, ENOENT);
  if (HasNul(path)) return Failed(WriteStatus::kCannotOpen, EINVAL);
  *existing = false;
  *target = path;
  if (stat(path.c_str(), old) == 0) {
    if (S_ISDIR(old->st_mode)) return Failed(WriteStatus::kCannotOpen, EISDIR);
    if (!S_ISREG(old->st_mode)) return Failed(WriteStatus::kCannotOpen, kNotRegular);
    // A read-only file must be refused before anything is written. Asked of the system, never
    // by opening the file for writing: a watcher of the file (an editor, another watch) would
    // see it closed after writing, also in a dry run. AT_EACCESS: the rights the write will have.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
      return Failed(WriteStatus::kCannotOpen, errno);
    // Relative as written, not realpath's absolute path: under a working directory longer than
    // PATH_MAX that one cannot be used.
    *target = FollowLinks(path);
    *existing = true;
    // In a sticky directory (/tmp, a shared drop) only the file's owner, the directory's or root
    // may rename over the file, however writable both are.
    struct stat dir;
    const uid_t user = geteuid();
    if (stat(DirectoryOf(*target).c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 &&
        user != 0 && old->st_uid != user && dir.st_uid != user)
      return Failed(WriteStatus::kCannotOpen, EPERM);
  } else if (errno != ENOENT) {
    return Failed(WriteStatus::kCannotOpen, errno);
  } else {
    *target = FollowLinks(path);
  }
  return WriteStatus::kOk;
}

// Removes a temporary file that holds nothing the user needs (the old bytes after the swap, or the
// run's own copy); one that cannot be removed is noted.
void RemoveCopy(const std::string& temp, LeftFile* left) {
  if (unlink(temp.c_str()) == 0 || errno == ENOENT) return;
  left->path = temp;
  left->reason = ErrorText(errno);
}

// Removes the run's own temporary file, and never a file that has taken its name: that one holds
// a save of the target made during the replacement (see PutInPlace), and is noted.
void RemoveOwn(const std::string& temp, const struct stat& own, LeftFile* left) {
  struct stat st;
  if (lstat(temp.c_str(), &st) != 0) return;
  if (st.st_dev == own.st_dev && st.st_ino == own.st_ino) {
    RemoveCopy(temp, left);
    return;
  }
  left->path = temp;
  left->newerSave = true;
}

// Gives the temporary file the owner and group of the file it replaces (old), so that a
// teammate's run leaves the file to the team: only root may give a file away, but anyone may give
// it a group they are in, and then the group stays where the owner cannot. A new file that root
// makes in a directory of another user's takes the directory's owner and group, so that its user
// can rewrite it. Never a reason to fail the write: the file keeps its writer as owner.
void TakeOwner(int fd, const struct stat* old, const std::string& dir) {
  struct stat from;
  if (old != nullptr) {
    from = *old;
  } else if (geteuid() != 0 || stat(dir.c_str(), &from) != 0 || from.st_uid == 0) {
    return;
  }
  if (fchown(fd, from.st_uid, from.st_gid) == 0) return;
  const int groupKept = fchown(fd, static_cast<uid_t>(-1), from.st_gid);
  static_cast<void>(groupKept);
}

enum class Placed {
  kOk,
  kChanged,      // the target is not the file of the stamp: it was left or put back as it was
  kFailed,       // the system refused the rename
  kUnsupported,  // the file system has no such rename (some network ones): check, then rename
};

// A call that the file system does not know, rather than one that failed.
bool IsUnsupported(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

// Puts temp in target's place only where target is still the file of the stamp, with no moment
// between the look and the rename: a new file goes where no file is (or fails), an existing
// one is swapped with the target, and the file that came out is looked at, then swapped back
// where it is not the one that was read.
Placed PutInPlace(const std::string& temp, const std::string& target, const FileStamp& expected,
                  LeftFile* left) {
#ifdef RENAME_EXCHANGE
  if (!expected.exists) {
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return Placed::kOk;
    if (errno == EEXIST) return Placed::kChanged;
    if (!IsUnsupported(errno)) return Placed::kFailed;
    // A link fails as well where a file is.
    if (link(temp.c_str(), target.c_str()) == 0) {
      RemoveCopy(temp, left);  // the file stays under the target's name
      return Placed::kOk;
    }
    return errno == EEXIST ? Placed::kChanged : Placed::kUnsupported;
  }
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (IsUnsupported(errno)) return Placed::kUnsupported;
    struct stat st;
    return lstat(target.c_str(), &st) != 0 && errno == ENOENT ? Placed::kChanged : Placed::kFailed;
  }
  // The old file now bears the temporary name: dropped when it is the one read, as a rename
  // would have dropped it.
  if (StillTheFile(temp, expected)) {
    RemoveCopy(temp, left);
    return Placed::kOk;
  }
  // Were the swap back refused, both would stay: the new bytes in place and the other file
  // under the temporary name, which RemoveOwn keeps.
  renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
  return Placed::kChanged;
#else
  static_cast<void>(temp);
  static_cast<void>(target);
  static_cast<void>(expected);
  return Placed::kUnsupported;
#endif
}

}  // namespace

std::string RealFileSystem::ResolvePath(const std::string& heldName) {
  std::string result;
  size_t start = 0;
  if (!heldName.empty() && IsSeparator(heldName[0])) {
    result = "/";
    start = 1;
  }
  // Once a component matches nothing, nothing below it is there to be found: the rest is taken
  // as written, and a deep name costs its length, not its depth times its length.
  bool missing = false;
  while (start < heldName.size()) {
    size_t end = start;
    while (end < heldName.size() && !IsSeparator(heldName[end])) ++end;
    const std::string written = heldName.substr(start, end - start);
    std::string part = Trimmed(written, end == heldName.size());
    if (!part.empty()) {
      if (!result.empty() && result.back() != '/') result += '/';
      const size_t dirSize = result.size();
      // A name that is there as written ("game." on Linux) is that one; Windows's reading after.
      if (!missing && part != written && Exists(result + written)) {
        result += written;
      } else {
        result += part;
        if (!missing && part != "." && part != ".." && !Exists(result)) {
          const std::string dir = result.substr(0, dirSize);
          const std::string found = FindIgnoringCase(dir, part);
          result.replace(dirSize, std::string::npos, found);
          missing = !Exists(result);
        }
      }
    }
    if (end < heldName.size() && !result.empty() && result.back() != '/') result += '/';
    start = end + 1;
  }
  return result;
}

bool RealFileSystem::SameFile(const std::string& heldA, const std::string& heldB) {
  const std::string a = ResolvePath(heldA), b = ResolvePath(heldB);
  if (HasNul(a) || HasNul(b)) return a == b;
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // A file that is not there yet would be created under either name (or where a dangling link
  // points), and names that differ only in case must not end up as two files.
  const std::string pa = PathToCreate(a, &workingDirectory);
  const std::string pb = PathToCreate(b, &workingDirectory);
  return !pa.empty() && !pb.empty() && EqualIgnoringAsciiCase(pa, pb);
}

bool RealFileSystem::FindWriteTarget(const std::string& path, WriteTarget* target) {
  if (path.empty() || HasNul(path)) return false;
  target->key = PathToCreate(path, &workingDirectory);
  if (target->key.empty()) return false;
  target->path = FollowLinks(path);
  target->nameExists = Exists(path);
  target->fileExists = target->path == path ? target->nameExists : Exists(target->path);
  return true;
}

NameList RealFileSystem::FindEntries(const std::string& heldPattern) {
  const size_t sep = FindLastOf(heldPattern, "\\/");
  const std::string dir = sep == std::string::npos ? "." : heldPattern.substr(0, sep);
  const std::string mask = sep == std::string::npos ? heldPattern : heldPattern.substr(sep + 1);
  const std::string path = ResolvePath(dir);
  NameList names;
  // A directory's size is about the bytes of its entries and their names: room for the names at
  // once, where doubling the buffer as it fills would touch twice their bytes in fresh pages.
  struct stat st;
  if (!HasNul(path) && stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    names.ReserveBytes(static_cast<size_t>(st.st_size));
  const int error = ForEachName(path, [&](std::string_view name) {
    if (MatchesWildcard(name, mask)) names.Add(name);
  });
  if (error != 0) names.Fail(ErrorText(error));
  SortNtfs(names);
  return names;
}

bool RealFileSystem::CanSearch(const std::string& heldDirectory) {
  const std::string path = ResolvePath(heldDirectory);
  if (HasNul(path)) return false;
  DIR* stream = opendir(path.empty() ? "." : path.c_str());
  if (stream == nullptr) return false;
  closedir(stream);
  return true;
}

ReadResult RealFileSystem::ReadFileBytes(const std::string& path, std::string* bytes,
                                         FileStamp* stamp) {
  bytes->clear();
  FileStamp none;
  if (stamp == nullptr) stamp = &none;
  *stamp = FileStamp();
  if (HasNul(path)) return Failed(ReadStatus::kMissing, EINVAL);
  // Non-blocking, so that a FIFO under the file's name cannot hang the run.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return Failed(IsMissingErrno(errno) ? ReadStatus::kMissing : ReadStatus::kUnreadable, errno);
  }
  struct stat st;
  ReadResult result;
  if (fstat(fd, &st) != 0) {
    result = Failed(ReadStatus::kUnreadable, errno);
  } else if (S_ISDIR(st.st_mode)) {
    result = Failed(ReadStatus::kMissing, EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    result = Failed(ReadStatus::kUnreadable, kNotRegular);
  } else if (static_cast<uint64_t>(st.st_size) > bytes->max_size()) {
    // Larger than a string can hold (a sparse file): no file the tool can read.
    result = Failed(ReadStatus::kUnreadable, EFBIG);
  } else {
    // Taken before the bytes: an edit made while they are read changes the time after this.
    *stamp = StampOf(st);
    bytes->reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        result = Failed(ReadStatus::kUnreadable, errno);
        break;
      }
      bytes->append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (result != ReadStatus::kOk) {
    bytes->clear();
    *stamp = FileStamp();
  }
  return result;
}

WriteResult RealFileSystem::CheckWritable(const std::string& path) {
  std::string target;
  bool existing;
  struct stat old;
  WriteResult prepared = PrepareReplace(path, &target, &existing, &old);
  if (prepared != WriteStatus::kOk) return prepared;
  struct stat dir;
  const std::string dirName = DirectoryOf(target);
  if (stat(dirName.c_str(), &dir) != 0) return Failed(WriteStatus::kCannotOpen, errno);
  if (!S_ISDIR(dir.st_mode)) return Failed(WriteStatus::kCannotOpen, ENOTDIR);
  if (access(dirName.c_str(), W_OK | X_OK) != 0) return Failed(WriteStatus::kCannotOpen, errno);
  return WriteStatus::kOk;
}

WriteResult RealFileSystem::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                             const FileStamp* expected) {
  std::string target;
  bool existing;
  struct stat old;
  WriteResult prepared = PrepareReplace(path, &target, &existing, &old);
  if (prepared != WriteStatus::kOk) return prepared;

  std::string temp =
      DirectoryOf(target) + "/" + kTemporaryPrefix + "XXXXXX" + std::string(kTemporarySuffix);
  const int fd = mkstemps(temp.data(), static_cast<int>(std::strlen(kTemporarySuffix)));
  if (fd < 0) return Failed(WriteStatus::kCannotOpen, errno);
  struct stat own;
  if (fstat(fd, &own) != 0) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    return Failed(WriteStatus::kCannotOpen, error);
  }

  mode_t mode;
  if (existing) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int failure = 0;  // errno of the first step that failed
  const auto step = [&](bool done) {
    if (!done && failure == 0) failure = errno != 0 ? errno : EIO;
    return done;
  };
  TakeOwner(fd, existing ? &old : nullptr, DirectoryOf(target));
  // After the owner: a change of owner clears the set-user and set-group bits.
  bool ok = step(fchmod(fd, mode) == 0);
  ok = ok && step(WriteAll(fd, bytes)) && step(fsync(fd) == 0);
  ok = step(close(fd) == 0) && ok;
  LeftFile left;
  if (!ok) {
    RemoveOwn(temp, own, &left);
    WriteResult failed = Failed(WriteStatus::kCannotWrite, failure);
    failed.left = left;
    return failed;
  }
  errno = 0;  // what the swap or the rename below sets is the reason of a failure
  Placed placed = Placed::kUnsupported;
  if (expected != nullptr) {
    // A file that has changed by now is left alone without a swap.
    placed = StillTheFile(target, *expected) ? PutInPlace(temp, target, *expected, &left)
                                             : Placed::kChanged;
  }
  if (placed == Placed::kUnsupported) {
    // Here an edit saved between the last look and the rename is lost.
    if (expected != nullptr && !StillTheFile(target, *expected)) {
      placed = Placed::kChanged;
    } else {
      placed = rename(temp.c_str(), target.c_str()) == 0 ? Placed::kOk : Placed::kFailed;
    }
  }
  if (placed != Placed::kOk) {
    const int error = errno != 0 ? errno : EIO;
    RemoveOwn(temp, own, &left);
    WriteResult failed = placed == Placed::kChanged ? WriteResult(WriteStatus::kChanged)
                                                    : Failed(WriteStatus::kCannotWrite, error);
    failed.left = left;
    return failed;
  }
  // Make the rename itself durable; a failure here no longer endangers the old bytes.
  const int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  WriteResult written;
  written.left = left;
  return written;
}

bool RealFileSystem::IsReadOnly(const std::string& path) {
  struct stat st;
  if (HasNul(path) || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A file system mounted read-only is no file that a checkout can open.
  return access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

bool RealFileSystem::HasDirectory(const std::string& heldDirectory) {
  const std::string path = ResolvePath(heldDirectory);
  struct stat st;
  return !HasNul(path) && stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DirectoryStamp RealFileSystem::StampDirectory(const std::string& heldDirectory) {
  const std::string path = ResolvePath(heldDirectory);
  struct stat st;
  DirectoryStamp stamp;
  if (HasNul(path) || stat(path.empty() ? "." : path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return stamp;
  // The change time: an entry made, removed or renamed sets it, and no program can set it back.
  stamp.stamp = StampOf(st);
  stamp.stamp.modifiedSeconds = static_cast<int64_t>(st.st_ctim.tv_sec);
  stamp.stamp.modifiedFraction = static_cast<int64_t>(st.st_ctim.tv_nsec);
  struct timespec now;
  stamp.settled =
      clock_gettime(CLOCK_REALTIME, &now) == 0 &&
      static_cast<int64_t>(now.tv_sec) - stamp.stamp.modifiedSeconds > kStampGranularitySeconds;
  return stamp;
}

std::string RealFileSystem::FinalPath(const std::string& path) {
  if (HasNul(path)) return {};
  return PathToCreate(path.empty() ? "." : path, &workingDirectory);
}

EnterResult RealFileSystem::EnterDirectory(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? EnterStatus::kMissing
                                               : Failed(EnterStatus::kCannotEnter, errno);
  }
  if (!S_ISDIR(st.st_mode)) return EnterStatus::kNotDirectory;
  workingDirectory.clear();
  return chdir(path.c_str()) == 0 ? EnterStatus::kOk : Failed(EnterStatus::kCannotEnter, errno);
}

}  // namespace platform
