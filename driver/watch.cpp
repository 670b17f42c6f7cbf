#include "driver/watch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"
#include "animparams/anim_types.h"
#include "driver/run.h"
#include "platform/paths.h"

namespace driver {

WatchClock::~WatchClock() = default;

namespace {

// As the sets lower ids: in a double-byte code page a trail byte keeps its case.
std::string Lower(std::string_view name) {
  std::string lower(name);
  animparams::LowerInPlace(lower);
  return lower;
}

// The temporary files of a replacement, beside the file it replaces.
const std::string kTemporaryMask =
    std::string(platform::kTemporaryPrefix) + "*" + platform::kTemporarySuffix;

constexpr char kWorkingDirectory[] = ".";

}  // namespace

void SayWatchFallback(animparams::Console& console, const std::string& whyNot) {
  static_assert(kFallbackPollMs % 1000 == 0, "the message counts whole seconds");
  console.SayError(animparams::kWatchFallback, whyNot, std::to_string(kFallbackPollMs / 1000));
}

WatchedTree::WatchedTree(const std::function<std::string(const std::string&)>& resolve) {
  nodes[kWorkingDirectory].children.insert(Lower(animparams::kConfigFileName));
  for (const animparams::AnimTypeInfo& row : animparams::kAnimTypes) {
    // "actors\\no_sym\\a_80": each directory on the way names the next one.
    const std::string_view below = animparams::SourceBelowWork(row);
    std::string path = kWorkingDirectory;
    for (size_t at = 0; at <= below.size();) {
      const size_t separator = std::min(below.find('\\', at), below.size());
      nodes[path].children.insert(Lower(below.substr(at, separator - at)));
      path = resolve(std::string(below.substr(0, separator)));
      at = separator + 1;
    }
    nodes[path].mask = animparams::kSourceMask;
  }
  files.push_back({kWorkingDirectory, resolve(animparams::kConfigFileName)});
}

std::vector<std::string> WatchedTree::Directories() const {
  std::vector<std::string> paths;
  for (const auto& [path, node] : nodes) paths.push_back(path);
  return paths;
}

WatchedTree::Counts WatchedTree::Classify(const platform::DirEntry& change) const {
  const auto found = nodes.find(change.directory);
  // Changes were lost, or the directory itself went: anything may have changed.
  if (found == nodes.end() || change.name.empty()) return Counts::kStructure;
  if (platform::MatchesWildcard(change.name, kTemporaryMask)) return Counts::kNo;
  const Node& node = found->second;
  if (!node.mask.empty() && platform::MatchesWildcard(change.name, node.mask))
    return Counts::kEntry;
  if (node.children.count(Lower(change.name)) == 0) return Counts::kNo;
  if (found->first == kWorkingDirectory &&
      platform::EqualIgnoringAsciiCase(change.name, animparams::kConfigFileName))
    return Counts::kEntry;
  return Counts::kStructure;
}

WatchLoop::WatchLoop(Parts parts)
    : source(std::move(parts.source)),
      fallback(std::move(parts.fallback)),
      clock(parts.clock),
      resolve(std::move(parts.resolve)),
      console(parts.console),
      quietMs(parts.quietMs),
      run(std::move(parts.run)),
      tree(resolve) {}

void WatchLoop::Arm() {
  tree = WatchedTree(resolve);
  std::string whyNot;
  if (!source->Watch(tree.Directories(), tree.Files(), &whyNot)) {
    SayWatchFallback(console, whyNot);
    source = fallback();
    source->Watch(tree.Directories(), tree.Files(), &whyNot);
  }
  TakeUnwatchable();
}

// Says each directory that newly cannot be watched, and each that is watched again: that one may
// have changed while it was not watched.
void WatchLoop::TakeUnwatchable() {
  static_assert(kRetryWatchMs == 2000, "kWatchUnwatchable says 2 seconds");
  const std::vector<platform::Unwatched> now = source->Unwatchable();
  // Below a directory that cannot be watched, the others cannot be reached either.
  const auto below = [](const std::string& dir, const std::string& above) {
    if (above == kWorkingDirectory) return dir != above;
    return dir.size() > above.size() && dir.compare(0, above.size(), above) == 0 &&
           (dir[above.size()] == '/' || dir[above.size()] == '\\');
  };
  std::set<std::string> named, all;
  for (const platform::Unwatched& one : now) {
    all.insert(one.directory);
    const bool reached = std::none_of(
        now.begin(), now.end(),
        [&](const platform::Unwatched& other) { return below(one.directory, other.directory); });
    if (!reached) continue;
    named.insert(one.directory);
    if (unwatched.count(one.directory) == 0)
      console.SayError(animparams::kWatchUnwatchable, one.directory, one.reason);
  }
  for (const std::string& dir : unwatched) {
    if (all.count(dir) != 0) continue;
    console.SayError(animparams::kWatchWatchableAgain, dir);
    Changed();
  }
  unwatched = std::move(named);
  nextTry = clock.NowMs() + kRetryWatchMs;
}

std::optional<int> WatchLoop::RunOnce() {
  console.SayError(animparams::kWatchRun, clock.Timestamp());
  const RunOutcome outcome = run();
  ownWrites.clear();
  for (const std::string& name : outcome.written) ownWrites.insert(Lower(name));
  if (outcome.gameRemoved) {
    console.SayError(animparams::kWatchGameRemoved);
    return -1;
  }
  // The reader is gone: no later run could reach it. The caller says the write error.
  if (outcome.dataLost) return -1;
  if (outcome.status != 0 && outcome.status != kExitWouldChange) {
    console.SayError(animparams::kWatchRunFailed, clock.Timestamp());
  } else {
    console.SayError(outcome.dryRun ? animparams::kWatchDryRunDone : animparams::kWatchRunDone,
                     clock.Timestamp(), std::to_string(outcome.changed));
  }
  // The file that was refused gets its next run once its editor is done.
  pending = false;
  if (outcome.refused) Changed();
  return std::nullopt;
}

void WatchLoop::Changed() {
  const int64_t now = clock.NowMs();
  if (!pending) firstChange = now;
  pending = true;
  lastChange = now;
}

int64_t WatchLoop::RunDue() const {
  return std::min(lastChange + quietMs, firstChange + std::max(kLongestWaitMs, quietMs));
}

int WatchLoop::Stop() {
  if (pending) console.SayError(animparams::kWatchStoppedPending, clock.Timestamp());
  return 0;
}

void WatchLoop::Take(const std::vector<platform::DirEntry>& changes) {
  bool again = false;
  for (const platform::DirEntry& change : changes) {
    const WatchedTree::Counts counts = tree.Classify(change);
    if (counts == WatchedTree::Counts::kNo) continue;
    if (counts == WatchedTree::Counts::kEntry && ownWrites.count(Lower(change.name)) != 0) continue;
    Changed();
    again = again || counts == WatchedTree::Counts::kStructure;
  }
  // A directory that appeared is watched from now on, before its anims are listed.
  if (again) Arm();
}

int WatchLoop::Loop() {
  Arm();
  if (const std::optional<int> end = RunOnce()) return *end;
  // A stop during the first run ends the watch before it says that it watches.
  std::vector<platform::DirEntry> during;
  if (source->Wait(0, &during) == platform::WaitResult::kStopped) return Stop();
  Take(during);
  console.SayError(animparams::kWatching, std::to_string(animparams::kSlotCount));
  for (;;) {
    int64_t until = -1;
    if (pending) until = RunDue();
    if (!unwatched.empty()) until = until < 0 ? nextTry : std::min(until, nextTry);
    const int timeoutMs =
        until < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, until - clock.NowMs()));
    std::vector<platform::DirEntry> changes;
    switch (source->Wait(timeoutMs, &changes)) {
      case platform::WaitResult::kStopped:
        return Stop();
      case platform::WaitResult::kChanges:
        Take(changes);
        break;
      case platform::WaitResult::kTimeout:
        if (pending && clock.NowMs() >= RunDue()) {
          Arm();
          if (const std::optional<int> end = RunOnce()) return *end;
        } else if (!unwatched.empty() && clock.NowMs() >= nextTry) {
          Arm();
        }
        break;
    }
  }
}

}  // namespace driver
