#include "platform/dir_watch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

#include "platform/name_list.h"
#include "platform/paths.h"

namespace platform {

DirWatch::~DirWatch() = default;

std::vector<Unwatched> DirWatch::Unwatchable() const { return {}; }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

// Every this many looks, each directory is listed whatever its stamp: a file system that keeps
// no directory times (FAT, some network shares) shows its changes within ten intervals.
constexpr int64_t kFullLookEvery = 10;

// What a look at a directory saw: whether it could be listed, and its names in NTFS order; and the
// directory's stamp, taken before the listing.
struct Listing {
  bool there = false;
  std::vector<std::string> names;
  DirectoryStamp stamp;
  bool operator==(const Listing& other) const {
    return there == other.there && names == other.names;
  }
};

class PollingWatch final : public DirWatch {
 public:
  PollingWatch(FileSystem& fileSystem, int everyMs) : disk(fileSystem), intervalMs(everyMs) {}

  bool Watch(const std::vector<std::string>& directories, const std::vector<DirEntry>& watchedFiles,
             std::string*) override {
    std::map<std::string, Listing> kept;
    for (const std::string& dir : directories) {
      const auto seen = listings.find(dir);
      kept[dir] =
          seen != listings.end() ? std::move(seen->second) : List(dir, disk.StampDirectory(dir));
    }
    listings = std::move(kept);
    std::map<std::pair<std::string, std::string>, FileStamp> keptStamps;
    for (const DirEntry& file : watchedFiles) {
      const auto key = std::make_pair(file.directory, file.name);
      const auto seen = stamps.find(key);
      keptStamps[key] = seen != stamps.end() ? seen->second : Stamp(file);
    }
    stamps = std::move(keptStamps);
    if (nextLook == 0) nextLook = NowMs() + intervalMs;
    return true;
  }

  WaitResult Wait(int timeoutMs, std::vector<DirEntry>* changes) override {
    const int64_t end = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
      if (StopRequested()) return WaitResult::kStopped;
      const int64_t now = NowMs();
      if (now >= nextLook) {
        nextLook = now + intervalMs;
        if (Look(changes)) return WaitResult::kChanges;
        if (end >= 0 && NowMs() >= end) return WaitResult::kTimeout;
        continue;
      }
      if (end >= 0 && now >= end) return WaitResult::kTimeout;
      const int64_t until = end < 0 ? nextLook : std::min(nextLook, end);
      if (WaitForStop(static_cast<int>(until - now))) return WaitResult::kStopped;
    }
  }

 private:
  // The stamp is taken before the listing: a change while it runs then moves the stamp for the
  // next look.
  Listing List(const std::string& dir, const DirectoryStamp& stamp) {
    Listing listing;
    listing.stamp = stamp;
    listing.there = disk.CanSearch(dir);
    if (!listing.there) return listing;
    for (std::string_view name : disk.FindEntries(dir + "/*")) listing.names.emplace_back(name);
    return listing;
  }

  FileStamp Stamp(const DirEntry& file) {
    FileStamp stamp;
    std::string bytes;
    disk.ReadFileBytes(file.directory + "/" + file.name, &bytes, &stamp);
    return stamp;
  }

  // Compares every directory and file with the last look; true when something changed.
  bool Look(std::vector<DirEntry>* changes) {
    bool changed = false;
    const bool full = ++looks % kFullLookEvery == 0;
    for (auto& [dir, before] : listings) {
      // A stamp that has not moved since a listing made once its time had settled: no entry can
      // have changed without moving the time past that listing's.
      const DirectoryStamp stamp = disk.StampDirectory(dir);
      if (!full && before.stamp.settled && stamp.stamp.exists && stamp.stamp == before.stamp.stamp)
        continue;
      Listing now = List(dir, stamp);
      if (now == before) {
        before.stamp = now.stamp;
        continue;
      }
      changed = true;
      if (now.there != before.there) {
        changes->push_back({dir, ""});
      } else {
        // Both in NTFS order: the names in one and not the other.
        std::vector<std::string> differ;
        std::set_symmetric_difference(
            before.names.begin(), before.names.end(), now.names.begin(), now.names.end(),
            std::back_inserter(differ),
            [](const std::string& a, const std::string& b) { return NtfsLess(a, b); });
        for (std::string& name : differ) changes->push_back({dir, std::move(name)});
      }
      before = std::move(now);
    }
    for (auto& [key, before] : stamps) {
      const FileStamp now = Stamp({key.first, key.second});
      if (now == before) continue;
      changed = true;
      changes->push_back({key.first, key.second});
      before = now;
    }
    return changed;
  }

  FileSystem& disk;
  const int intervalMs;
  int64_t nextLook = 0;
  int64_t looks = 0;
  std::map<std::string, Listing> listings;
  std::map<std::pair<std::string, std::string>, FileStamp> stamps;
};

}  // namespace

std::unique_ptr<DirWatch> PollingDirWatch(FileSystem& disk, int intervalMs) {
  return std::make_unique<PollingWatch>(disk, intervalMs);
}

}  // namespace platform
