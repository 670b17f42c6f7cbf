#include "platform/dry_run_file_system.h"

#include "platform/code_page.h"
#include "platform/paths.h"

namespace platform {
namespace {

// The directory part of a pattern or path and its last component.
void Split(const std::string& name, std::string* dir, std::string* last) {
  const size_t sep = FindLastOf(name, "\\/");
  // A root keeps its separator: "/x" lies in "/", not in "".
  const bool root = sep != std::string::npos && (sep == 0 || name[sep - 1] == ':');
  *dir = sep == std::string::npos ? "." : name.substr(0, root ? sep + 1 : sep);
  *last = sep == std::string::npos ? name : name.substr(sep + 1);
}

}  // namespace

std::string DryRunFileSystem::FileKey(const std::string& path) {
  WriteTarget target;
  return disk.FindWriteTarget(path, &target) ? target.key : std::string();
}

const DryRunFileSystem::File* DryRunFileSystem::Find(const std::string& path) {
  if (files.empty()) return nullptr;
  const std::string key = FileKey(path);
  if (key.empty()) return nullptr;
  const auto it = files.find(key);
  return it == files.end() ? nullptr : &it->second;
}

NameList DryRunFileSystem::FindEntries(const std::string& heldPattern) {
  NameList names = disk.FindEntries(heldPattern);
  if (files.empty()) return names;
  std::string dir, mask;
  Split(heldPattern, &dir, &mask);
  // A directory that cannot be listed shows none of the files that the run made in it either.
  if (!disk.CanSearch(dir)) return names;
  const std::string dirKey = FileKey(ResolvePath(dir));
  bool added = false;
  for (const auto& [key, file] : files) {
    std::string fileDir, name;
    Split(file.path, &fileDir, &name);
    if (file.onDisk || dirKey.empty() || file.directoryKey != dirKey ||
        !MatchesWildcard(name, mask))
      continue;
    names.Add(name);
    added = true;
  }
  if (added) SortNtfs(names);
  return names;
}

std::string DryRunFileSystem::ResolvePath(const std::string& heldName) {
  const std::string path = disk.ResolvePath(heldName);
  if (files.empty()) return path;
  WriteTarget target;
  if (!disk.FindWriteTarget(path, &target) || target.nameExists || files.count(target.key) != 0)
    return path;
  // A file that only the run made is found ignoring case, as the disk finds one that is there.
  std::string dir, last;
  Split(path, &dir, &last);
  const std::string dirKey = FileKey(dir);
  if (dirKey.empty() || !disk.CanSearch(dir)) return path;
  bool found = false;
  std::string bestName;
  for (const auto& [key, file] : files) {
    std::string fileDir, name;
    Split(file.path, &fileDir, &name);
    if (file.onDisk || file.directoryKey != dirKey || !EqualIgnoringAsciiCase(name, last)) continue;
    if (!found || NtfsLess(name, bestName)) bestName = name;
    found = true;
  }
  if (!found) return path;
  return path.substr(0, path.size() - last.size()) + bestName;
}

bool DryRunFileSystem::SameFile(const std::string& heldA, const std::string& heldB) {
  if (files.empty()) return disk.SameFile(heldA, heldB);
  WriteTarget a, b;
  if (!disk.FindWriteTarget(ResolvePath(heldA), &a) ||
      !disk.FindWriteTarget(ResolvePath(heldB), &b))
    return disk.SameFile(heldA, heldB);
  const bool aInMemory = files.count(a.key) != 0, bInMemory = files.count(b.key) != 0;
  // Where both are there, and one only in memory, they are one file when they lead to one place;
  // otherwise the disk's own test gives what the real run would see.
  if ((aInMemory || bInMemory) && (aInMemory || a.nameExists) && (bInMemory || b.nameExists))
    return a.key == b.key;
  return disk.SameFile(heldA, heldB);
}

bool DryRunFileSystem::FindWriteTarget(const std::string& path, WriteTarget* target) {
  if (!disk.FindWriteTarget(path, target)) return false;
  if (files.count(target->key) != 0) target->nameExists = target->fileExists = true;
  return true;
}

ReadResult DryRunFileSystem::ReadFileBytes(const std::string& path, std::string* bytes,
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

WriteResult DryRunFileSystem::CheckWritable(const std::string& path) {
  return disk.CheckWritable(path);
}

WriteResult DryRunFileSystem::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                               const FileStamp*) {
  // A file that only the run made is checked as its directory would take it, as the real
  // replacement of a file just written would be. The expected stamp is not looked at: an edit
  // made while the real run would run cannot be foreseen, and none is made by the run itself.
  WriteResult result = disk.CheckWritable(path);
  WriteTarget target;
  // A file whose place the disk cannot tell is one that the real replacement cannot make either.
  if (result == WriteStatus::kOk && !disk.FindWriteTarget(path, &target))
    result = WriteStatus::kCannotOpen;
  const bool done = result == WriteStatus::kOk;
  replacements.push_back({target.key, path, done ? std::string() : std::string(bytes), done});
  if (done) {
    File& file = files[target.key];
    if (file.path.empty()) {
      // A name that is a link is listed where the write makes the file: a dangling one's target.
      file.path = target.path;
      file.onDisk = target.fileExists;
      std::string dir, name;
      Split(file.path, &dir, &name);
      file.directoryKey = FileKey(dir);
    }
    file.bytes.assign(bytes);
  }
  return result;
}

EnterResult DryRunFileSystem::EnterDirectory(const std::string& path) {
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

ReadResult DryRunFileSystem::ReadOnDisk(size_t i, std::string* bytes) {
  return disk.ReadFileBytes(replacements[i].path, bytes);
}

}  // namespace platform
