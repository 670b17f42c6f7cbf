#include "driver/watch.h"

#include <algorithm>
#include <utility>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "driver/run.h"
#include "platform/paths.h"

namespace driver {

WatchClock::~WatchClock() = default;

namespace {

std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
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

WatchLoop::WatchLoop(std::unique_ptr<platform::DirWatch> notifications, DirWatchMaker polling,
                     WatchClock& time, Resolver resolver, animparams::Console& messages,
                     int quietTimeMs, std::function<RunOutcome()> runner)
    : source(std::move(notifications)),
      fallback(std::move(polling)),
      clock(time),
      resolve(std::move(resolver)),
      console(messages),
      quietMs(quietTimeMs),
      run(std::move(runner)),
      tree(resolve) {}

void WatchLoop::Arm() {
  tree = WatchedTree(resolve);
  std::string whyNot;
  if (source->Watch(tree.Directories(), tree.Files(), &whyNot)) return;
  SayWatchFallback(console, whyNot);
  source = fallback();
  source->Watch(tree.Directories(), tree.Files(), &whyNot);
}

void WatchLoop::RunOnce() {
  console.SayError(animparams::kWatchRun, clock.Timestamp());
  const RunOutcome outcome = run();
  ownWrites.clear();
  for (const std::string& name : outcome.written) ownWrites.insert(Lower(name));
  if (outcome.status != 0 && outcome.status != kExitWouldChange) {
    console.SayError(animparams::kWatchRunFailed, clock.Timestamp());
  }
  // The file that was refused gets its next run once its editor is done.
  pending = outcome.refused;
  lastChange = clock.NowMs();
}

void WatchLoop::Take(const std::vector<platform::DirEntry>& changes) {
  bool again = false;
  for (const platform::DirEntry& change : changes) {
    const WatchedTree::Counts counts = tree.Classify(change);
    if (counts == WatchedTree::Counts::kNo) continue;
    if (counts == WatchedTree::Counts::kEntry && ownWrites.count(Lower(change.name)) != 0) continue;
    pending = true;
    lastChange = clock.NowMs();
    again = again || counts == WatchedTree::Counts::kStructure;
  }
  // A directory that appeared is watched from now on, before its anims are listed.
  if (again) Arm();
}

int WatchLoop::Loop() {
  Arm();
  RunOnce();
  // A stop during the first run ends the watch before it says that it watches.
  std::vector<platform::DirEntry> during;
  if (source->Wait(0, &during) == platform::WaitResult::kStopped) return 0;
  Take(during);
  console.SayError(animparams::kWatching, std::to_string(animparams::kSlotCount));
  for (;;) {
    int timeoutMs = -1;
    if (pending) {
      timeoutMs = static_cast<int>(std::max<int64_t>(0, lastChange + quietMs - clock.NowMs()));
    }
    std::vector<platform::DirEntry> changes;
    switch (source->Wait(timeoutMs, &changes)) {
      case platform::WaitResult::kStopped:
        return 0;
      case platform::WaitResult::kChanges:
        Take(changes);
        break;
      case platform::WaitResult::kTimeout:
        if (pending && clock.NowMs() >= lastChange + quietMs) {
          Arm();
          RunOnce();
        }
        break;
    }
  }
}

}  // namespace driver
