#include "platform/dry_run_file_system.h"

#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Where a write of path lands: path itself, or where its symbolic links lead (a last one that
// dangles too, since a write goes where it points), absolute.
fs::path LandingPath(const std::string& path, std::error_code& ec) {
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return {};
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hop) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;
}

// One text for each file, whatever name leads to it: its landing path, with the links of its
// directories followed too, and, where the file system ignores case, in one case. Empty for a
// name that names no file.
std::string FileKey(const std::string& path) {
  if (path.empty() || HasNul(path)) return {};
  std::error_code ec;
  const fs::path p = LandingPath(path, ec);
  if (p.empty()) return {};
  std::string key = fs::weakly_canonical(p, ec).lexically_normal().string();
  if (ec) key = p.lexically_normal().string();
#ifdef _WIN32
  for (size_t i = 0; i < key.size(); i += CharSize(key, i)) {
    if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
  }
#endif
  return key;
}

bool ExistsOnDisk(const std::string& path) {
  std::error_code ec;
  return !path.empty() && !HasNul(path) && fs::exists(fs::symlink_status(fs::path(path), ec));
}

// The directory part of a pattern or path and its last component.
void Split(const std::string& name, std::string* dir, std::string* last) {
  const size_t sep = FindLastOf(name, "\\/");
  *dir = sep == std::string::npos ? "." : name.substr(0, sep);
  *last = sep == std::string::npos ? name : name.substr(sep + 1);
}

}  // namespace

const DryRunFileSystem::File* DryRunFileSystem::Find(const std::string& path) const {
  if (files.empty()) return nullptr;
  const auto it = files.find(FileKey(path));
  return it == files.end() ? nullptr : &it->second;
}

NameList DryRunFileSystem::FindEntries(const std::string& heldPattern) {
  NameList names = disk.FindEntries(heldPattern);
  std::string dir, mask;
  Split(heldPattern, &dir, &mask);
  bool added = false;
  const std::string dirKey = files.empty() ? std::string() : FileKey(ResolvePath(dir));
  for (const auto& [key, file] : files) {
    std::string fileDir, name;
    Split(file.path, &fileDir, &name);
    if (file.onDisk || !MatchesWildcard(name, mask) || FileKey(fileDir) != dirKey) continue;
    names.Add(name);
    added = true;
  }
  if (added) SortNtfs(names);
  return names;
}

std::string DryRunFileSystem::ResolvePath(const std::string& heldName) {
  const std::string path = disk.ResolvePath(heldName);
  if (files.empty() || ExistsOnDisk(path) || Find(path) != nullptr) return path;
  // A file that only the run made is found ignoring case, as the disk finds one that is there.
  std::string dir, last;
  Split(path, &dir, &last);
  const std::string dirKey = FileKey(dir);
  bool found = false;
  std::string bestName;
  for (const auto& [key, file] : files) {
    std::string fileDir, name;
    Split(file.path, &fileDir, &name);
    if (file.onDisk || !EqualIgnoringAsciiCase(name, last) || FileKey(fileDir) != dirKey) continue;
    if (!found || NtfsLess(name, bestName)) bestName = name;
    found = true;
  }
  if (!found) return path;
  return path.substr(0, path.size() - last.size()) + bestName;
}

bool DryRunFileSystem::SameFile(const std::string& heldA, const std::string& heldB) {
  if (files.empty() || HasNul(heldA) || HasNul(heldB)) return disk.SameFile(heldA, heldB);
  const std::string a = ResolvePath(heldA), b = ResolvePath(heldB);
  const bool aInMemory = Find(a) != nullptr, bInMemory = Find(b) != nullptr;
  // Where both are there, and one only in memory, they are one file when they lead to one place;
  // otherwise the disk's own test gives what the real run would see.
  if ((aInMemory || bInMemory) && (aInMemory || ExistsOnDisk(a)) && (bInMemory || ExistsOnDisk(b)))
    return FileKey(a) == FileKey(b);
  return disk.SameFile(heldA, heldB);
}

ReadStatus DryRunFileSystem::ReadFileBytes(const std::string& path, std::string* bytes,
                                           FileStamp* stamp) {
  if (const File* file = Find(path)) {
    *bytes = file->bytes;
    // A file that the run wrote counts as read by it: its stamp only says that it is there.
    if (stamp != nullptr) {
      *stamp = FileStamp();
      stamp->exists = true;
    }
    return ReadStatus::kOk;
  }
  return disk.ReadFileBytes(path, bytes, stamp);
}

WriteStatus DryRunFileSystem::CheckWritable(const std::string& path) {
  return disk.CheckWritable(path);
}

WriteStatus DryRunFileSystem::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                               const FileStamp*) {
  // A file that only the run made is checked as its directory would take it, as the real
  // replacement of a file just written would be. The expected stamp is not looked at: an edit
  // made while the real run would run cannot be foreseen, and none is made by the run itself.
  const WriteStatus status = disk.CheckWritable(path);
  const bool done = status == WriteStatus::kOk;
  const std::string key = FileKey(path);
  replacements.push_back({key, path, done ? std::string() : std::string(bytes), done});
  if (done) {
    File& file = files[key];
    const bool known = !file.path.empty();
    if (!known) {
      // A name that is a link is listed where the write makes the file: a dangling one's target.
      std::error_code ec;
      const bool link = !HasNul(path) && fs::is_symlink(fs::symlink_status(fs::path(path), ec));
      const fs::path landing = link ? LandingPath(path, ec) : fs::path();
      file.path = landing.empty() ? path : landing.string();
      file.onDisk = ExistsOnDisk(file.path);
    }
    file.bytes.assign(bytes);
  }
  return status;
}

EnterStatus DryRunFileSystem::EnterDirectory(const std::string& path) {
  return disk.EnterDirectory(path);
}

const std::string& DryRunFileSystem::BytesOf(size_t i) const {
  const Replacement& replacement = replacements[i];
  return replacement.done ? files.at(replacement.key).bytes : replacement.bytes;
}

bool DryRunFileSystem::FirstOfItsFile(size_t i) const {
  for (size_t j = 0; j < i; ++j) {
    if (replacements[j].done && replacements[j].key == replacements[i].key) return false;
  }
  return true;
}

ReadStatus DryRunFileSystem::ReadOnDisk(size_t i, std::string* bytes) {
  return disk.ReadFileBytes(replacements[i].path, bytes);
}

bool DryRunFileSystem::Changes(size_t i) {
  std::string onDisk;
  return ReadOnDisk(i, &onDisk) != ReadStatus::kOk || onDisk != BytesOf(i);
}

}  // namespace platform
