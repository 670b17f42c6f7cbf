// The disk on Windows: the system's own directory search, and paths as written, since the file
// system already ignores case and takes "\\" and "/" alike. Names are held in the ANSI code page
// and handed to the wide-character API as "\\?\" absolute paths, so that a path may be as long as
// the system allows (32,767 characters) and a name that fits also fits its temporary name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>

#include "platform/code_page.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "platform/real_file_system.h"

namespace platform {
namespace {

// Closes a handle on every way out.
class Handle {
 public:
  explicit Handle(HANDLE h) : handle(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle; }
  bool Close() {
    if (!ok()) return true;
    const bool closed = CloseHandle(handle) != 0;
    handle = INVALID_HANDLE_VALUE;
    return closed;
  }
  void Reset(HANDLE h) {
    Close();
    handle = h;
  }

 private:
  HANDLE handle;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

constexpr char kNotRegular[] = "Not a regular file";

// A failed call's status with its reason in the system's words.
template <class Status>
Result<Status> Failed(Status status, DWORD error) {
  return {status, ErrorText(static_cast<int>(error))};
}
template <class Status>
Result<Status> Failed(Status status, const char* reason) {
  return {status, reason};
}

// The errors that mean "there is no such file" rather than "it cannot be read".
bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME ||
         error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_DIRECTORY ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH;
}

// What a replacement hears while another program holds the file open without sharing its
// deletion: the open or the move is refused, as access denied under some systems.
bool IsHeldError(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// The waits before each try after the first: about a second in all.
constexpr int kHeldWaitsMs[] = {10, 20, 40, 80, 160, 320, 370};

// Tries done() until it holds, or it fails for another reason than a held file, or the waits run
// out; the last error is GetLastError() when it returns false.
template <class Try>
bool TriedWhileHeld(const std::function<void(int)>& wait, Try done) {
  for (const int ms : kHeldWaitsMs) {
    if (done()) return true;
    const DWORD error = GetLastError();
    if (!IsHeldError(error)) return false;
    if (wait) {
      wait(ms);
    } else {
      Sleep(static_cast<DWORD>(ms));
    }
    SetLastError(error);
  }
  return done();
}

// The system cuts a name at its first NUL byte, which would lead to a file that nobody named.
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// The "\\?\" form of a path: absolute from the current directory, with the normalisation that the
// system applies to other paths ("/" as "\\", "." and "..", trailing dots and blanks) done first,
// since "\\?\" turns it off. Device names ("\\.\NUL") and paths already in that form stay.
std::wstring LongPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.empty() || StartsWith(wide, L"\\\\?\\")) return wide;
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return wide;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Everything up to and including the last "\\", "/" or drive colon: the directory of a path,
// ready to have a name appended.
std::wstring DirectoryPrefix(const std::wstring& path) {
  const size_t end = path.find_last_of(L"\\/:");
  return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// The directory of a path as a name of its own: a root keeps its "\\".
std::wstring DirectoryOf(const std::wstring& path) {
  std::wstring dir = DirectoryPrefix(path);
  if (dir.size() > 1 && (dir.back() == L'\\' || dir.back() == L'/') && dir[dir.size() - 2] != L':')
    dir.pop_back();
  return dir.empty() ? L"." : dir;
}

// The path of an open file as the system holds it: links followed, long names, "\\?\" form.
bool HandlePath(HANDLE file, std::wstring* path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (n == 0) return false;
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(n);
  }
  *path = buffer;
  return true;
}

// The path of the file that a write of path replaces: a symbolic link leads to its target.
bool FinalPath(const std::wstring& path, std::wstring* target) {
  Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.ok() && HandlePath(file.get(), target);
}

// The path of an existing file with its last component as the directory holds it: a rename onto
// "a_anims.ini" would otherwise give "A_ANIMS.INI" the new spelling.
bool FoundName(const std::wstring& path, std::wstring* found) {
  WIN32_FIND_DATAW record;
  const HANDLE search = FindFirstFileW(path.c_str(), &record);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  *found = DirectoryPrefix(path) + record.cFileName;
  return true;
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.volume = info.dwVolumeSerialNumber;
  stamp.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // In 100-nanosecond ticks; the split keeps the fields as on POSIX.
  const uint64_t ticks = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime;
  stamp.modifiedSeconds = static_cast<int64_t>(ticks / 10000000u);
  stamp.modifiedFraction = static_cast<int64_t>(ticks % 10000000u);
  return stamp;
}

// Whether target (the file that PrepareReplace found) is still the file of the stamp, or, for a
// stamp of no file, still not there.
bool StillTheFile(const std::wstring& target, const FileStamp& expected) {
  Handle file(CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.ok()) {
    const DWORD error = GetLastError();
    return !expected.exists && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
  }
  BY_HANDLE_FILE_INFORMATION info;
  return expected.exists && GetFileInformationByHandle(file.get(), &info) &&
         StampOf(info) == expected;
}

// The volume and file index of the file or directory at path, links followed.
bool IdentityOf(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
  Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.ok() && GetFileInformationByHandle(file.get(), info);
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Where a name leads for the file system's own comparison: the final path of the deepest
// directory on it that exists, and the rest as written.
std::wstring FinalPathOfName(const std::string& heldName) {
  const std::wstring path = LongPath(heldName);
  std::wstring dir = path;
  while (!dir.empty()) {
    const size_t end = dir.find_last_of(L'\\');
    if (end == std::wstring::npos || end < 4) break;  // "\\?\" itself holds no directory
    dir.resize(end);
    if (!IsDirectory(dir)) continue;
    std::wstring final;
    if (!FinalPath(dir, &final)) break;
    return final + path.substr(end);
  }
  return path;
}

// Whether the file's security grants this process the right to write it, asked without opening
// it for writing. A file system that keeps no security (FAT) lets anyone write.
bool MayWrite(const std::wstring& path) {
  constexpr SECURITY_INFORMATION kWhat =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  if (!GetFileSecurityW(path.c_str(), kWhat, nullptr, 0, &size) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return GetLastError() == ERROR_NOT_SUPPORTED;
  std::string descriptor(size, '\0');
  const auto security = reinterpret_cast<PSECURITY_DESCRIPTOR>(descriptor.data());
  if (!GetFileSecurityW(path.c_str(), kWhat, security, size, &size)) return false;
  HANDLE process = nullptr, token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process)) return false;
  const bool duplicated = DuplicateToken(process, SecurityImpersonation, &token) != 0;
  CloseHandle(process);
  if (!duplicated) return false;
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  DWORD wanted = GENERIC_WRITE;
  MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges;
  DWORD privilegesSize = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = FALSE;
  const bool asked = AccessCheck(security, token, wanted, &mapping, &privileges, &privilegesSize,
                                 &granted, &allowed) != 0;
  CloseHandle(token);
  return asked && allowed;
}

// The checks made before a temporary file exists. On success *target is the file to replace and
// *attributes those that the new file keeps from the old one (none for a new file). A look for
// a dry run opens the file for no writing (see CheckWritable).
WriteResult PrepareReplace(const std::wstring& path, std::wstring* target, DWORD* attributes,
                           const std::function<void(int)>& wait, bool look = false) {
  *target = path;
  *attributes = FILE_ATTRIBUTE_NORMAL;
  const DWORD old = GetFileAttributesW(path.c_str());
  if (old == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? WriteStatus::kOk
                                         : Failed(WriteStatus::kCannotOpen, error);
  }
  // What CreateFile says of a directory, or of a read-only file, opened for writing.
  if ((old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    return Failed(WriteStatus::kCannotOpen, ERROR_ACCESS_DENIED);
  // Open without truncating: a file that may not be written, or that another program holds open
  // so that it cannot be replaced, must be refused before anything is written. A look asks for
  // the right to delete alone, which the replacement needs and which fails where the other
  // program's sharing forbids deleting; the right to write is asked of the file's security.
  Handle file(INVALID_HANDLE_VALUE);
  const bool opened = TriedWhileHeld(wait, [&] {
    file.Reset(CreateFileW(path.c_str(),
                           look ? DELETE | FILE_READ_ATTRIBUTES : GENERIC_WRITE | DELETE, kShareAll,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.ok();
  });
  if (!opened) return Failed(WriteStatus::kCannotOpen, GetLastError());
  if (look && !MayWrite(path)) return Failed(WriteStatus::kCannotOpen, ERROR_ACCESS_DENIED);
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    return Failed(WriteStatus::kCannotOpen, kNotRegular);
  if ((old & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (!FinalPath(path, target)) return Failed(WriteStatus::kCannotOpen, GetLastError());
  } else if (!FoundName(path, target)) {
    return Failed(WriteStatus::kCannotOpen, GetLastError());
  }
  const DWORD kept = old & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (kept != 0) *attributes = kept;
  return WriteStatus::kOk;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Creates a new temporary file (see kTemporaryPrefix) in the directory of prefix; never one that
// exists already.
HANDLE CreateTempFile(const std::wstring& prefix, DWORD attributes, std::wstring* temp) {
  static const wchar_t kDigits[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  unsigned long long state =
      static_cast<unsigned long long>(counter.QuadPart) ^ (GetCurrentProcessId() * 2654435761ull);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = Wide(kTemporaryPrefix);
    for (int i = 0; i < 6; ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      name += kDigits[(state >> 33) % 36];
    }
    *temp = prefix + name + Wide(kTemporarySuffix);
    const HANDLE file =
        CreateFileW(temp->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

// A path without its "\\?\" form, as a user writes it.
std::wstring PlainPath(const std::wstring& path) {
  if (StartsWith(path, L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (StartsWith(path, L"\\\\?\\")) return path.substr(4);
  return path;
}

// The name under which a temporary file of a replacement of path is shown: in the directory as
// path gives it, unless a link led elsewhere.
std::string ShownTemporaryName(const std::string& path, const std::wstring& target,
                               const std::wstring& temp) {
  const std::wstring dir = DirectoryPrefix(temp);
  if (DirectoryPrefix(target) != DirectoryPrefix(LongPath(path))) return Narrow(PlainPath(temp));
  const size_t end = FindLastOf(path, "\\/:");
  return (end == std::string::npos ? std::string() : path.substr(0, end + 1)) +
         Narrow(temp.substr(dir.size()));
}

}  // namespace

void RemoveTemporaryFile(const std::string& path, const std::wstring& target,
                         const std::wstring& temp, LeftFile* left) {
  if (DeleteFileW(temp.c_str())) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return;
  left->path = ShownTemporaryName(path, target, temp);
  left->reason = ErrorText(static_cast<int>(error));
}

bool RealFileSystem::IsReadOnly(const std::string& path) {
  if (HasNul(path)) return false;
  const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool RealFileSystem::HasDirectory(const std::string& heldDirectory) {
  return !HasNul(heldDirectory) &&
         IsDirectory(LongPath(heldDirectory.empty() ? "." : heldDirectory));
}

DirectoryStamp RealFileSystem::StampDirectory(const std::string& heldDirectory) {
  DirectoryStamp stamp;
  if (HasNul(heldDirectory)) return stamp;
  const std::wstring path = LongPath(heldDirectory.empty() ? "." : heldDirectory);
  BY_HANDLE_FILE_INFORMATION info;
  if (!IdentityOf(path, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return stamp;
  // NTFS sets a directory's last write when an entry is made, removed or renamed; FAT does not.
  stamp.stamp = StampOf(info);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  stamp.settled = static_cast<int64_t>(ticks / 10000000u) - stamp.stamp.modifiedSeconds >
                  kStampGranularitySeconds;
  return stamp;
}

std::string RealFileSystem::FinalPath(const std::string& path) {
  if (HasNul(path)) return {};
  std::wstring final;
  if (!platform::FinalPath(LongPath(path.empty() ? "." : path), &final))
    final = FinalPathOfName(path.empty() ? "." : path);
  return Narrow(PlainPath(final));
}

std::string RealFileSystem::ResolvePath(const std::string& heldName) { return heldName; }

bool RealFileSystem::SameFile(const std::string& heldA, const std::string& heldB) {
  if (HasNul(heldA) || HasNul(heldB)) return heldA == heldB;
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (IdentityOf(LongPath(heldA), &ia) && IdentityOf(LongPath(heldB), &ib))
    return SameIdentity(ia, ib);
  // A file that is not there yet would be created under either name: compared as the file system
  // compares names, which folds the case of "é" and "É" too.
  const std::wstring fa = FinalPathOfName(heldA), fb = FinalPathOfName(heldB);
  return !fa.empty() && !fb.empty() &&
         CompareStringOrdinal(fa.c_str(), static_cast<int>(fa.size()), fb.c_str(),
                              static_cast<int>(fb.size()), TRUE) == CSTR_EQUAL;
}

bool RealFileSystem::FindWriteTarget(const std::string& path, WriteTarget* target) {
  if (path.empty() || HasNul(path)) return false;
  const std::wstring longPath = LongPath(path);
  // A write through a link goes where the link leads, which must be there (PrepareReplace): the
  // path itself is the one to hold.
  target->path = path;
  const DWORD attributes = GetFileAttributesW(longPath.c_str());
  target->nameExists = attributes != INVALID_FILE_ATTRIBUTES;
  std::wstring final;
  const bool followed = target->nameExists && platform::FinalPath(longPath, &final);
  target->fileExists =
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? followed : target->nameExists;
  if (!followed) final = FinalPathOfName(path);
  // In the case that the file system compares names in, as SameFile does.
  std::wstring upper(final.size(), L'\0');
  if (!final.empty() &&
      LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, final.c_str(),
                    static_cast<int>(final.size()), upper.data(), static_cast<int>(upper.size()),
                    nullptr, nullptr, 0) == static_cast<int>(final.size()))
    final = upper;
  // The UTF-16 units themselves: no code page can drop a character that tells two files apart.
  target->key.assign(reinterpret_cast<const char*>(final.data()), final.size() * sizeof(wchar_t));
  return true;
}

NameList RealFileSystem::FindEntries(const std::string& heldPattern) {
  const size_t sep = FindLastOf(heldPattern, "\\/");
  const std::string mask = sep == std::string::npos ? heldPattern : heldPattern.substr(sep + 1);
  NameList names;
  if (HasNul(heldPattern)) return names;
  WIN32_FIND_DATAW record;
  ZeroMemory(&record, sizeof record);
  const HANDLE search = FindFirstFileW(LongPath(heldPattern).c_str(), &record);
  if (search == INVALID_HANDLE_VALUE) {
    // No match, or no directory; anything else is a directory that cannot be listed.
    const DWORD error = GetLastError();
    if (!IsMissingError(error)) names.Fail(ErrorText(static_cast<int>(error)));
    return names;
  }
  do {
    // The system also matches the short 8.3 name, so "x.anmx" would come back for "*.anm": the
    // long name is tested again.
    const std::string name = Narrow(record.cFileName);
    if (MatchesWildcard(name, mask)) names.Add(name);
  } while (FindNextFileW(search, &record));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) names.Fail(ErrorText(static_cast<int>(error)));
  FindClose(search);
  // The system's own order depends on the file system; this is the one of every platform.
  SortNtfs(names);
  return names;
}

bool RealFileSystem::CanSearch(const std::string& heldDirectory) {
  if (HasNul(heldDirectory)) return false;
  const std::wstring dir = LongPath(heldDirectory.empty() ? "." : heldDirectory);
  std::wstring pattern = dir;
  if (pattern.empty() || (pattern.back() != L'\\' && pattern.back() != L'/')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW record;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &record);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return true;
  }
  // A drive's root has no "." entry: an empty one finds nothing, and can still be searched.
  return GetLastError() == ERROR_FILE_NOT_FOUND && IsDirectory(dir);
}

ReadResult RealFileSystem::ReadFileBytes(const std::string& path, std::string* bytes,
                                         FileStamp* stamp) {
  bytes->clear();
  FileStamp none;
  if (stamp == nullptr) stamp = &none;
  *stamp = FileStamp();
  if (HasNul(path)) return Failed(ReadStatus::kMissing, ERROR_INVALID_NAME);
  const std::wstring longPath = LongPath(path);
  Handle file(CreateFileW(longPath.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) {
    const DWORD error = GetLastError();
    // A directory of that name cannot be opened as a file; it counts as no file.
    if (IsMissingError(error) || IsDirectory(longPath)) return Failed(ReadStatus::kMissing, error);
    return Failed(ReadStatus::kUnreadable, error);
  }
  // A device such as CON or NUL is no file to read.
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    return Failed(ReadStatus::kUnreadable, kNotRegular);
  // Taken before the bytes: an edit made while they are read changes the time after this.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info))
    return Failed(ReadStatus::kUnreadable, GetLastError());
  const FileStamp read = StampOf(info);
  LARGE_INTEGER size;
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    // Larger than a string can hold (a sparse file): no file the tool can read.
    if (static_cast<uint64_t>(size.QuadPart) > bytes->max_size())
      return Failed(ReadStatus::kUnreadable, ERROR_FILE_TOO_LARGE);
    bytes->reserve(static_cast<size_t>(size.QuadPart));
  }
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      bytes->clear();
      return Failed(ReadStatus::kUnreadable, GetLastError());
    }
    if (n == 0) break;
    bytes->append(buffer, n);
  }
  *stamp = read;
  return ReadStatus::kOk;
}

WriteResult RealFileSystem::CheckWritable(const std::string& path) {
  if (path.empty() || HasNul(path)) return Failed(WriteStatus::kCannotOpen, ERROR_INVALID_NAME);
  std::wstring target;
  DWORD attributes;
  WriteResult prepared = PrepareReplace(LongPath(path), &target, &attributes, heldWait, true);
  if (prepared != WriteStatus::kOk) return prepared;
  const std::wstring dir = DirectoryOf(target);
  // The right to add a file to the directory, which the temporary file needs.
  Handle handle(CreateFileW(dir.c_str(), FILE_ADD_FILE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.ok()) return Failed(WriteStatus::kCannotOpen, GetLastError());
  if (!IsDirectory(dir)) return Failed(WriteStatus::kCannotOpen, ERROR_DIRECTORY);
  return WriteStatus::kOk;
}

WriteResult RealFileSystem::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                             const FileStamp* expected) {
  if (path.empty() || HasNul(path)) return Failed(WriteStatus::kCannotOpen, ERROR_INVALID_NAME);
  std::wstring target;
  DWORD attributes;
  WriteResult prepared = PrepareReplace(LongPath(path), &target, &attributes, heldWait);
  if (prepared != WriteStatus::kOk) return prepared;

  std::wstring temp;
  Handle file(CreateTempFile(DirectoryPrefix(target), attributes, &temp));
  if (!file.ok()) return Failed(WriteStatus::kCannotOpen, GetLastError());
  DWORD failure = 0;  // the error of the first step that failed
  const auto step = [&](bool done) {
    if (!done && failure == 0) failure = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return done;
  };
  bool ok = step(WriteAll(file.get(), bytes)) && step(FlushFileBuffers(file.get()) != 0);
  ok = step(file.Close()) && ok;
  // A copy that cannot be removed once the write failed or was refused is named, as it is left.
  const auto removed = [&](WriteResult result) {
    RemoveTemporaryFile(path, target, temp, &result.left);
    return result;
  };
  if (!ok) return removed(Failed(WriteStatus::kCannotWrite, failure));
  // The last look before the move. An edit saved to an existing file between this look and the
  // move (a few system calls) is still lost: a move that replaces cannot be told to fail when
  // its target has changed. A file that was not there is never replaced: the move fails. The look
  // is taken again before each try of a move that a held file refused.
  const bool mayReplace = expected == nullptr || expected->exists;
  bool changed = false;
  const bool moved = TriedWhileHeld(heldWait, [&] {
    if (expected != nullptr && !StillTheFile(target, *expected)) {
      changed = true;
      SetLastError(ERROR_SUCCESS);
      return false;
    }
    return MoveFileExW(temp.c_str(), target.c_str(),
                       (mayReplace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (changed) return removed(WriteStatus::kChanged);
  if (!moved) {
    const DWORD error = GetLastError();
    if (!mayReplace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
      return removed(WriteStatus::kChanged);
    return removed(Failed(WriteStatus::kCannotWrite, error));
  }
  return WriteStatus::kOk;
}

EnterResult RealFileSystem::EnterDirectory(const std::string& path) {
  if (HasNul(path)) return EnterStatus::kMissing;
  const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return IsMissingError(error) ? EnterStatus::kMissing : Failed(EnterStatus::kCannotEnter, error);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return EnterStatus::kNotDirectory;
  // The current directory is held in the form the other paths are built from, never "\\?\".
  return SetCurrentDirectoryW(Wide(path).c_str())
             ? EnterStatus::kOk
             : Failed(EnterStatus::kCannotEnter, GetLastError());
}

}  // namespace platform
