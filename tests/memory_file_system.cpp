/*
 * Keeps a whole disk as one ordered map from a path to a node, and answers the file system calls
 * from it. FromRoot turns a path into the map's key; calls that take a held name run it through
 * ResolvePath first, so a difference in case is settled before the map is asked. Changes to files
 * draw their times from one rising clock, and new nodes take their numbers from lastFile. Faults
 * lie apart from the nodes under the same keys, so a fault can be set before its file is made and
 * stays after the file is removed.
 */
#include "tests/memory_file_system.h"

#include "platform/code_page.h"
#include "platform/paths.h"

namespace testing_support {
namespace {

using platform::ReadResult;
using platform::ReadStatus;
using platform::WriteResult;
using platform::WriteStatus;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// The root is "", so a name in it stands alone: Join("", "a") is "a", while "/a" would match no
// key of the map.
std::string Join(const std::string& dir, std::string_view name) {
  return dir.empty() ? std::string(name) : dir + "/" + std::string(name);
}

// The directory part of a path from the root: "" for one in the root.
std::string Parent(const std::string& fromRoot) {
  const size_t slash = fromRoot.find_last_of('/');
  return slash == std::string::npos ? std::string() : fromRoot.substr(0, slash);
}

// The result points into the argument, so the string must outlive it. The callers pass keys of the
// map.
std::string_view LastOf(const std::string& fromRoot) {
  const size_t slash = fromRoot.find_last_of('/');
  return slash == std::string::npos ? std::string_view(fromRoot)
                                    : std::string_view(fromRoot).substr(slash + 1);
}

}  // namespace

// Works on the text alone and never looks at the nodes, so "none/../a" is "a" whether or not
// "none" is there. With the working directory "game", "..\\a//b/." goes from "game" to "", then
// "a", then "a/b". A ".." at the root stays at the root.
std::string MemoryFileSystem::FromRoot(const std::string& path) const {
  std::string fromRoot = !path.empty() && IsSeparator(path[0]) ? std::string() : workingDirectory;
  // The last pass may start at the very end, after a trailing separator or for an empty path; its
  // part is empty and adds nothing. An empty path thus gives the working directory.
  for (size_t start = 0; start <= path.size();) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      fromRoot = Parent(fromRoot);
    } else if (!part.empty() && part != ".") {
      fromRoot = Join(fromRoot, part);
    }
    start = end + 1;
  }
  return fromRoot;
}

const MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& fromRoot) const {
  const auto it = nodes.find(fromRoot);
  return it == nodes.end() ? nullptr : &it->second;
}

bool MemoryFileSystem::Faulty(const std::string& fromRoot, Fault fault) const {
  return faults.count({fromRoot, fault}) != 0;
}

// A path that is not there gives the stamp as constructed. Directories get stamps too, with size
// 0, as their bytes stay empty.
platform::FileStamp MemoryFileSystem::StampOf(const std::string& fromRoot) const {
  platform::FileStamp stamp;
  const Node* node = Find(fromRoot);
  if (node == nullptr) return stamp;
  stamp.exists = true;
  stamp.volume = 1;
  stamp.file = node->file;
  stamp.size = node->bytes.size();
  stamp.modifiedSeconds = node->modified;
  return stamp;
}

// Looks the directory up with find, as operator[] would make a node for one that is not there.
void MemoryFileSystem::EntryChanged(const std::string& directoryFromRoot) {
  const auto dir = nodes.find(directoryFromRoot);
  if (directoryTimes && dir != nodes.end()) dir->second.modified = ++clock;
}

// Goes from the top down, so that each parent is there when its entry is reported: "a/b" makes
// "a", then "a/b". Nodes that are already there keep their number and time.
void MemoryFileSystem::MakeDirectories(const std::string& fromRoot) {
  for (size_t end = 0; end != std::string::npos;) {
    end = fromRoot.find('/', end + 1);
    const std::string dir = fromRoot.substr(0, end);
    Node& node = nodes[dir];
    // Numbers in use start at 1, the root's, so 0 means that operator[] has just made this node.
    if (node.file != 0) continue;
    node = Node{true, {}, ++lastFile, clock};
    if (!dir.empty()) EntryChanged(Parent(dir));
  }
}

void MemoryFileSystem::AddFile(const std::string& path, std::string_view bytes) {
  const std::string fromRoot = FromRoot(path);
  MakeDirectories(Parent(fromRoot));
  // The new number tells the file from the one it replaces, even when the bytes are equal.
  nodes[fromRoot] = Node{false, std::string(bytes), ++lastFile, ++clock};
  EntryChanged(Parent(fromRoot));
}

void MemoryFileSystem::AddDirectory(const std::string& path) { MakeDirectories(FromRoot(path)); }

// The file must be there, as at() throws otherwise. Its number stays, and so does the directory's
// time, since no entry was made or replaced.
void MemoryFileSystem::EditFile(const std::string& path, std::string_view bytes) {
  Node& node = nodes.at(FromRoot(path));
  node.bytes.assign(bytes);
  node.modified = ++clock;
}

void MemoryFileSystem::Remove(const std::string& path) {
  const std::string fromRoot = FromRoot(path);
  // Walks the whole map, because the entries below a directory need not follow it directly: "a.b"
  // sorts between "a" and "a/b". Asking for the separator keeps "ab" when "a" is removed.
  for (auto it = nodes.begin(); it != nodes.end();) {
    const bool below = it->first.size() > fromRoot.size() &&
                       it->first.compare(0, fromRoot.size(), fromRoot) == 0 &&
                       it->first[fromRoot.size()] == '/';
    it = it->first == fromRoot || below ? nodes.erase(it) : std::next(it);
  }
  EntryChanged(Parent(fromRoot));
}

void MemoryFileSystem::Fail(const std::string& path, Fault fault) {
  faults.insert({FromRoot(path), fault});
}

std::string MemoryFileSystem::Bytes(const std::string& path) const {
  const Node* node = Find(FromRoot(path));
  return node == nullptr || node->directory ? "<missing>" : node->bytes;
}

std::map<std::string, std::string> MemoryFileSystem::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& [path, node] : nodes) {
    if (!node.directory) files[path] = node.bytes;
  }
  return files;
}

platform::NameList MemoryFileSystem::FindEntries(const std::string& heldPattern) {
  const size_t sep = platform::FindLastOf(heldPattern, "\\/");
  const std::string dir = sep == std::string::npos ? "." : heldPattern.substr(0, sep + 1);
  const std::string mask = sep == std::string::npos ? heldPattern : heldPattern.substr(sep + 1);
  const std::string fromRoot = FromRoot(ResolvePath(dir));
  // Logged before the test below, so a listing that fails is in the log too.
  log.push_back("list " + Join(fromRoot, mask));
  platform::NameList names;
  if (!CanSearch(dir)) return names;
  for (const auto& [path, node] : nodes) {
    // The root's own key is left out, since the parent of "" is "" and the root would be listed in
    // itself.
    if (!path.empty() && path != fromRoot && Parent(path) == fromRoot &&
        platform::MatchesWildcard(LastOf(path), mask))
      names.Add(LastOf(path));
  }
  // The map gives its keys in byte order, which is not the order that callers get.
  platform::SortNtfs(names);
  return names;
}

bool MemoryFileSystem::CanSearch(const std::string& heldDirectory) {
  const std::string fromRoot = FromRoot(ResolvePath(heldDirectory));
  const Node* node = Find(fromRoot);
  return node != nullptr && node->directory && !Faulty(fromRoot, Fault::kCannotList);
}

// Settles one component at a time against the directory resolved so far: for "ACTORS\\Sub_Anim",
// first "actors", then "actors/sub_anim". A component that matches nothing stays as written, and
// "." and ".." are copied for FromRoot to take later.
std::string MemoryFileSystem::ResolvePath(const std::string& heldName) {
  std::string result;
  size_t start = 0;
  if (!heldName.empty() && IsSeparator(heldName[0])) {
    result = "/";
    start = 1;
  }
  while (start < heldName.size()) {
    size_t end = start;
    while (end < heldName.size() && !IsSeparator(heldName[end])) ++end;
    std::string part = heldName.substr(start, end - start);
    if (!part.empty()) {
      const std::string dir = result.empty() ? "." : result;
      // An entry spelled exactly as written wins, so of two names that differ only in case each
      // can still be reached.
      if (part != "." && part != ".." && Find(FromRoot(dir + "/" + part)) == nullptr) {
        // The first entry of the directory that equals it ignoring case, as on the POSIX disk.
        const std::string dirFromRoot = FromRoot(dir);
        bool found = false;
        std::string best;
        for (const auto& [path, node] : nodes) {
          if (path.empty() || Parent(path) != dirFromRoot) continue;
          const std::string_view name = LastOf(path);
          if (platform::EqualIgnoringAsciiCase(name, part) &&
              (!found || platform::NtfsLess(name, best))) {
            best = name;
            found = true;
          }
        }
        if (found) part = best;
      }
      result += part;
    }
    // Repeated separators become one and a trailing one is kept: "actors//sub_anim/" gives
    // "actors/sub_anim/".
    if (end < heldName.size() && !result.empty() && result.back() != '/') result += '/';
    start = end + 1;
  }
  return result;
}

bool MemoryFileSystem::SameFile(const std::string& heldA, const std::string& heldB) {
  const std::string a = ResolvePath(heldA), b = ResolvePath(heldB);
  if (HasNul(a) || HasNul(b)) return a == b;
  const std::string fromRootA = FromRoot(a), fromRootB = FromRoot(b);
  // When both are there, the exact paths decide, so two files whose names differ only in case are
  // two files.
  if (Find(fromRootA) != nullptr && Find(fromRootB) != nullptr) return fromRootA == fromRootB;
  // A file that is not there yet would be made under either name, as on the POSIX disk.
  return platform::EqualIgnoringAsciiCase(fromRootA, fromRootB);
}

// Takes the path as written, without matching case, and leaves target untouched when it returns
// false.
bool MemoryFileSystem::FindWriteTarget(const std::string& path, platform::WriteTarget* target) {
  if (path.empty() || HasNul(path)) return false;
  const std::string fromRoot = FromRoot(path);
  target->path = path;
  target->key = "/" + fromRoot;
  target->nameExists = target->fileExists = Find(fromRoot) != nullptr;
  return true;
}

ReadResult MemoryFileSystem::ReadFileBytes(const std::string& path, std::string* bytes,
                                           platform::FileStamp* stamp) {
  // Both results are reset before anything can fail, so a failed read leaves no bytes or stamp of
  // an earlier one.
  bytes->clear();
  if (stamp != nullptr) *stamp = platform::FileStamp();
  const std::string fromRoot = FromRoot(path);
  log.push_back("read " + fromRoot);
  const Node* node = Find(fromRoot);
  if (path.empty() || HasNul(path) || node == nullptr || node->directory)
    return ReadStatus::kMissing;
  // Asked after the test for a missing file, so a fault on a path that is not there still reads as
  // missing.
  if (Faulty(fromRoot, Fault::kCannotRead)) return ReadStatus::kUnreadable;
  *bytes = node->bytes;
  if (stamp != nullptr) *stamp = StampOf(fromRoot);
  return ReadStatus::kOk;
}

// Shared by CheckWritable and ReplaceFileBytes, so that both refuse the same paths. A file that is
// not there passes if its directory is. kCannotWrite is left to the replacement, which fails only
// after this check has passed.
WriteStatus MemoryFileSystem::Check(const std::string& fromRoot) const {
  const Node* node = Find(fromRoot);
  const Node* parent = Find(Parent(fromRoot));
  if ((node != nullptr && node->directory) || Faulty(fromRoot, Fault::kCannotOpen) ||
      parent == nullptr || !parent->directory || Faulty(Parent(fromRoot), Fault::kCannotOpen))
    return WriteStatus::kCannotOpen;
  return WriteStatus::kOk;
}

WriteResult MemoryFileSystem::CheckWritable(const std::string& path) {
  const std::string fromRoot = FromRoot(path);
  log.push_back("check " + fromRoot);
  if (path.empty() || HasNul(path)) return WriteStatus::kCannotOpen;
  return Check(fromRoot);
}

WriteResult MemoryFileSystem::ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                               const platform::FileStamp* expected) {
  const std::string fromRoot = FromRoot(path);
  log.push_back("replace " + fromRoot);
  if (path.empty() || HasNul(path)) return WriteStatus::kCannotOpen;
  const WriteStatus checked = Check(fromRoot);
  if (checked != WriteStatus::kOk) return checked;
  if (Faulty(fromRoot, Fault::kCannotWrite)) return WriteStatus::kCannotWrite;
  // The callback may change the disk, so the stamp is taken after it and no node found earlier is
  // used again. If it calls EditFile on this path, the time moves, a stamp taken before no longer
  // matches, and the edited bytes stay.
  if (beforeReplace) beforeReplace();
  if (expected != nullptr && StampOf(fromRoot) != *expected) return WriteStatus::kChanged;
  // A new file renamed over the old one, as the real disks replace.
  nodes[fromRoot] = Node{false, std::string(bytes), ++lastFile, ++clock};
  EntryChanged(Parent(fromRoot));
  return WriteStatus::kOk;
}

// What is not a directory gives the stamp as constructed; settled is set only for one that was
// found.
platform::DirectoryStamp MemoryFileSystem::StampDirectory(const std::string& heldDirectory) {
  platform::DirectoryStamp stamp;
  const std::string fromRoot = FromRoot(ResolvePath(heldDirectory));
  const Node* node = Find(fromRoot);
  if (HasNul(heldDirectory) || node == nullptr || !node->directory) return stamp;
  stamp.stamp = StampOf(fromRoot);
  stamp.settled = directoryTimesSettled;
  return stamp;
}

platform::EnterResult MemoryFileSystem::EnterDirectory(const std::string& path) {
  const std::string fromRoot = FromRoot(path);
  log.push_back("enter " + fromRoot);
  const Node* node = Find(fromRoot);
  if (HasNul(path) || node == nullptr) return platform::EnterStatus::kMissing;
  if (!node->directory) return platform::EnterStatus::kNotDirectory;
  // Changed only on success. From here on relative paths start at the new directory, those of the
  // setup calls included.
  workingDirectory = fromRoot;
  return platform::EnterStatus::kOk;
}

}  // namespace testing_support
