// The watch's decisions, driven by a scripted source of changes and a clock that only moves when
// the loop waits.
#include "driver/watch.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "animparams/messages.h"
#include "platform/code_page.h"
#include "platform/output.h"

namespace driver {
namespace {

using platform::DirEntry;
using platform::WaitResult;

class FakeClock final : public WatchClock {
 public:
  int64_t NowMs() override { return now; }
  std::string Timestamp() override { return "t" + std::to_string(now); }
  int64_t now = 0;
};

// What happened, in order: "watch@T" for each Watch, "run@T" for each run.
using Log = std::vector<std::string>;

struct Change {
  int64_t at;
  DirEntry entry;
};

// Hands out the scripted changes at their times; a stop at stopAt. A wait without end and
// nothing left to hand out would hang a real watch: it stops the loop and is noted.
class FakeSource final : public platform::DirWatch {
 public:
  FakeSource(FakeClock& time, Log& events, bool refuse = false)
      : clock(time), log(events), refuseWatch(refuse) {}

  bool Watch(const std::vector<std::string>& directories, const std::vector<DirEntry>&,
             std::string* whyNot) override {
    log.push_back("watch@" + std::to_string(clock.now));
    watched = directories;
    if (refuseWatch) *whyNot = "no watches left";
    return !refuseWatch;
  }

  std::vector<platform::Unwatched> Unwatchable() const override {
    std::vector<platform::Unwatched> now;
    for (const auto& [from, dirs] : unwatchable) {
      if (from <= clock.now) now = dirs;
    }
    return now;
  }

  WaitResult Wait(int timeoutMs, std::vector<DirEntry>* changes) override {
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    const int64_t next = script.empty() ? kNever : std::max(clock.now, script.front().at);
    const int64_t limit = timeoutMs < 0 ? kNever : clock.now + timeoutMs;
    if (stopAt >= 0 && stopAt <= std::min(next, limit)) {
      clock.now = std::max(clock.now, stopAt);
      return WaitResult::kStopped;
    }
    if (next <= limit) {
      clock.now = next;
      while (!script.empty() && script.front().at <= clock.now) {
        changes->push_back(script.front().entry);
        script.pop_front();
      }
      return WaitResult::kChanges;
    }
    if (limit == kNever) {
      hung = true;
      return WaitResult::kStopped;
    }
    clock.now = limit;
    return WaitResult::kTimeout;
  }

  FakeClock& clock;
  Log& log;
  const bool refuseWatch;
  std::deque<Change> script;
  // From each time on, the directories that cannot be watched.
  std::vector<std::pair<int64_t, std::vector<platform::Unwatched>>> unwatchable;
  int64_t stopAt = -1;
  bool hung = false;
  std::vector<std::string> watched;
};

// The real disk's names, without one: "\\" becomes "/".
std::string Resolve(const std::string& held) {
  std::string path = held;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

constexpr char kA80[] = "actors/no_sym/a_80";

// One run as a case has it: what it returns, and the changes that appear while it goes on
// (its own writes, or someone else's), at the time of the run.
struct RunScript {
  RunOutcome outcome;
  std::vector<DirEntry> during;
  bool stopDuring = false;
};

RunScript Returns(RunOutcome outcome, std::vector<DirEntry> during = {}, bool stopDuring = false) {
  return RunScript{std::move(outcome), std::move(during), stopDuring};
}

RunOutcome Status(int status) { return RunOutcome{status, false, {}}; }

struct LoopCase {
  const char* name;
  std::vector<Change> changes;
  std::vector<RunScript> runs;  // the first ones; any later run is a plain one
  Log expected;                 // stopped at stopAt unless a run stops it
  std::vector<std::pair<int64_t, std::vector<platform::Unwatched>>> unwatchable = {};
  int64_t stopAt = 10000;
};

struct Watched {
  Log log;
  std::string err;
  int status = 0;
  bool hung = false;
  bool fellBack = false;
};

Watched WatchThrough(const LoopCase& c, int quietMs = 500, bool refuseWatch = false) {
  Watched result;
  FakeClock clock;
  auto owned = std::make_unique<FakeSource>(clock, result.log, refuseWatch);
  FakeSource* source = owned.get();
  source->script.assign(c.changes.begin(), c.changes.end());
  source->unwatchable = c.unwatchable;
  source->stopAt = c.stopAt;
  FakeSource* current = source;
  platform::StringOutput out, err;
  animparams::Console console(out, err);
  size_t runs = 0;
  const auto fallback = [&]() -> std::unique_ptr<platform::DirWatch> {
    result.fellBack = true;
    auto polling = std::make_unique<FakeSource>(clock, result.log);
    polling->script = std::move(source->script);
    polling->stopAt = source->stopAt;
    current = polling.get();
    return polling;
  };
  const auto run = [&] {
    result.log.push_back("run@" + std::to_string(clock.now));
    const RunScript script = runs < c.runs.size() ? c.runs[runs] : RunScript{};
    ++runs;
    for (const DirEntry& entry : script.during) current->script.push_front({clock.now, entry});
    if (script.stopDuring) current->stopAt = clock.now;
    return script.outcome;
  };
  WatchLoop loop({std::move(owned), fallback, clock, Resolve, console, quietMs, run});
  result.status = loop.Loop();
  result.hung = current->hung;
  result.err = err.Take();
  return result;
}

// The run's own files are told apart as the sets tell ids apart: in a double-byte code page the
// second byte of a character keeps its case, so "\x83\x41" (a katakana) is not "\x83\x61".
TEST(WatchLoopTest, DoubleByteTrailBytesKeepTheirCase) {
  if (!platform::IsLeadByte('\x83')) GTEST_SKIP() << "needs a double-byte ANSI code page (932)";
  const RunOutcome wrote{0, false, {"\x83\x41.anm"}};
  const std::vector<LoopCase> cases = {
      {"the run's own file gives none",
       {},
       {Returns(wrote, {{kA80, "\x83\x41.anm"}})},
       {"watch@0", "run@0"}},
      {"an anim whose trail byte differs in case gives a run",
       {},
       {Returns(wrote, {{kA80, "\x83\x61.anm"}})},
       {"watch@0", "run@0", "watch@500", "run@500"}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, WatchThrough(c).log);
  }
}

TEST(WatchLoopTest, RunsOnceAfterEachQuietBurst) {
  const RunOutcome wrote{0, false, {"a_Anims.ini"}};
  const RunOutcome refused{-1, true, {"a_Anims.ini"}};
  const std::vector<LoopCase> cases = {
      {"nothing changes: the first run only", {}, {}, {"watch@0", "run@0"}},
      {"a burst gives one run after its last change",
       {{100, {kA80, "a_80_run.anm"}}, {300, {kA80, "a_80_walk.anm"}}, {700, {kA80, "x.anm"}}},
       {},
       {"watch@0", "run@0", "watch@1200", "run@1200"}},
      {"two bursts apart give two runs",
       {{100, {kA80, "a.anm"}}, {2000, {kA80, "b.anm"}}},
       {},
       {"watch@0", "run@0", "watch@600", "run@600", "watch@2500", "run@2500"}},
      {"the run's own writes and temporary files give none",
       {},
       {Returns(wrote, {{".", ".AddAnims-x1Yz9Q.tmp"},
                        {".", "a_Anims.ini"},
                        {kA80, ".AddAnims-aaaaaa.tmp"},
                        {kA80, "a_Anims.ini"}})},
       {"watch@0", "run@0"}},
      {"a parameter file named like an anim, written by the run, gives none",
       {},
       {Returns({0, false, {"params.anm"}}, {{kA80, "params.anm"}})},
       {"watch@0", "run@0"}},
      {"an anim added during the run gives one more run",
       {},
       {Returns(wrote, {{kA80, "a_80_new.anm"}})},
       {"watch@0", "run@0", "watch@500", "run@500"}},
      {"a file refused as changed gives one more run",
       {},
       {Returns(refused)},
       {"watch@0", "run@0", "watch@500", "run@500"}},
      {"edits of the parameter files and other names give none",
       {{100, {".", "a_Anims.ini"}},
        {200, {".", "IdlAnims.ini"}},
        {300, {kA80, "notes.txt"}},
        {400, {"actors", "props"}},
        {500, {"actors/no_sym", "e_crawl"}},
        {600, {"elsewhere", "a.anm"}}},
       {},
       {"watch@0", "run@0", "watch@600", "watch@1100", "run@1100"}},
      {"a change of the configuration file gives a run",
       {{100, {".", "AddAnims.cfg"}}},
       {},
       {"watch@0", "run@0", "watch@600", "run@600"}},
      {"its name in other case too",
       {{100, {".", "addanims.CFG"}}},
       {},
       {"watch@0", "run@0", "watch@600", "run@600"}},
      {"a source directory created later is watched at once and before the run",
       {{100, {"actors/symmetry", "C_Lie"}}, {200, {"actors/symmetry/c_lie", "c_lie_z.anm"}}},
       {},
       {"watch@0", "run@0", "watch@100", "watch@700", "run@700"}},
      {"actors/ created later",
       {{100, {".", "actors"}}},
       {},
       {"watch@0", "run@0", "watch@100", "watch@600", "run@600"}},
      {"a watched directory that goes away gives a run",
       {{100, {"actors/sub_anim", ""}}},
       {},
       {"watch@0", "run@0", "watch@100", "watch@600", "run@600"}},
      {"a stop between runs ends the watch at once, also with a change waiting",
       {{9900, {kA80, "late.anm"}}},
       {},
       {"watch@0", "run@0"}},
      {"a stop during the run ends it after the run",
       {{100, {kA80, "a.anm"}}},
       {Returns(wrote, {}, true)},
       {"watch@0", "run@0"}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Watched watched = WatchThrough(c);
    EXPECT_EQ(c.expected, watched.log);
    EXPECT_EQ(0, watched.status);
    EXPECT_FALSE(watched.hung);
  }
}

TEST(WatchLoopTest, QuietTimeIsTheDelay) {
  const LoopCase c = {"", {{100, {kA80, "a.anm"}}, {150, {kA80, "b.anm"}}}, {}, {}};
  EXPECT_EQ((Log{"watch@0", "run@0", "watch@2150", "run@2150"}), WatchThrough(c, 2000).log);
  // No quiet time: a run as soon as the changes at hand are taken.
  EXPECT_EQ((Log{"watch@0", "run@0", "watch@100", "run@100", "watch@150", "run@150"}),
            WatchThrough(c, 0).log);
}

TEST(WatchLoopTest, SaysEachRunAndEachFailureAndGoesOn) {
  const LoopCase c = {"", {{100, {kA80, "a.anm"}}}, {Returns(Status(-1))}, {}};
  const Watched watched = WatchThrough(c);
  EXPECT_EQ((Log{"watch@0", "run@0", "watch@600", "run@600"}), watched.log);
  EXPECT_EQ(
      "[t0] Run started\n"
      "[t0] The run failed; waiting for the next change\n"
      "Watching the 9 source directories for new anims; press Ctrl+C to stop.\n"
      "[t600] Run started\n"
      "[t600] Run done, files changed: 0\n",
      watched.err);
  // A status of 1 tells a change that would be made, no failure.
  const LoopCase would = {"", {}, {Returns(Status(1))}, {}};
  EXPECT_EQ(std::string::npos, WatchThrough(would).err.find("failed"));
}

TEST(WatchLoopTest, FallsBackToPollingWhenTheTreeCannotBeWatched) {
  const LoopCase c = {"", {{100, {kA80, "a.anm"}}}, {}, {}};
  const Watched watched = WatchThrough(c, 500, true);
  EXPECT_TRUE(watched.fellBack);
  EXPECT_EQ(0u, watched.err.find("AddAnims: cannot watch for changes (no watches left); looking "
                                 "every 2 seconds instead\n"));
  EXPECT_EQ((Log{"watch@0", "watch@0", "run@0", "watch@600", "run@600"}), watched.log);
}

// A steady trickle of changes, each sooner than the quiet time after the last, still gets a run
// at the latest 10 seconds after the first change of its burst.
TEST(WatchLoopTest, ATrickleRunsAtTheLatestTenSecondsAfterItsFirstChange) {
  LoopCase trickle = {"", {}, {}, {}};
  for (int64_t at = 100; at <= 24100; at += 300) trickle.changes.push_back({at, {kA80, "a.anm"}});
  trickle.stopAt = 30000;
  Log expected = {"watch@0", "run@0"};
  // Due at 10100 from the change at 100; the next burst starts at 10300, and the last change at
  // 24100 is followed by the quiet time.
  for (const char* at : {"10100", "20300", "24600"}) {
    expected.push_back(std::string("watch@") + at);
    expected.push_back(std::string("run@") + at);
  }
  EXPECT_EQ(expected, WatchThrough(trickle).log);
  // A quiet time longer than the bound is the bound.
  EXPECT_EQ((Log{"watch@0", "run@0", "watch@12100", "run@12100", "watch@24400", "run@24400"}), [&] {
    LoopCase slow = trickle;
    slow.stopAt = 40000;
    return WatchThrough(slow, 12000).log;
  }());
}

// A stop says when a change is still waiting for its run; the status stays 0.
TEST(WatchLoopTest, AStopSaysThatAChangeWasPending) {
  const std::vector<std::pair<LoopCase, std::string>> cases = {
      {{"a change in the quiet time", {{9800, {kA80, "late.anm"}}}, {}, {"watch@0", "run@0"}},
       "[t10000] Stopped with a change not yet run; run the tool again to take it in\n"},
      {{"a file refused in the run that the stop ended",
        {},
        {Returns({-1, true, {"a_Anims.ini"}}, {}, true)},
        {"watch@0", "run@0"}},
       "[t0] Stopped with a change not yet run; run the tool again to take it in\n"},
      {{"nothing waiting",
        {{100, {kA80, "a.anm"}}},
        {},
        {"watch@0", "run@0", "watch@600", "run@600"}},
       "[t600] Run done, files changed: 0\n"},
  };
  for (const auto& [c, last] : cases) {
    SCOPED_TRACE(c.name);
    const Watched watched = WatchThrough(c);
    EXPECT_EQ(c.expected, watched.log);
    EXPECT_EQ(0, watched.status);
    ASSERT_GE(watched.err.size(), last.size());
    EXPECT_EQ(last, watched.err.substr(watched.err.size() - last.size())) << watched.err;
  }
}

// Each run's end line tells what it changed, or in a dry run (--diff, -n) what it would change,
// so that each diff of the stream can be told from the next.
TEST(WatchLoopTest, EachRunEndsWithWhatItChanged) {
  RunOutcome wrote{0, false, {"a_Anims.ini", "cs_Anims.ini"}};
  wrote.changed = 2;
  RunOutcome wouldChange;
  wouldChange.changed = 1;
  wouldChange.dryRun = true;
  const LoopCase c = {"", {{100, {kA80, "a.anm"}}}, {Returns(wrote), Returns(wouldChange)}, {}};
  EXPECT_EQ(
      "[t0] Run started\n"
      "[t0] Run done, files changed: 2\n"
      "Watching the 9 source directories for new anims; press Ctrl+C to stop.\n"
      "[t600] Run started\n"
      "[t600] Run done, files that would change: 1\n",
      WatchThrough(c).err);
}

// A run after which no later run could do its work ends the watch with -1: the game directory was
// removed, or standard output lost its reader while it carries the diff or the list (the caller
// says the write error).
TEST(WatchLoopTest, ARunThatLostTheGameOrItsReaderEndsTheWatch) {
  RunOutcome removed = Status(-1);
  removed.gameRemoved = true;
  RunOutcome lost;
  lost.dataLost = true;
  const std::vector<std::tuple<const char*, RunOutcome, std::string>> cases = {
      {"the game directory removed", removed,
       "[t700] Run started\nAddAnims: the game directory was removed; the watch ends\n"},
      {"the reader of the diff gone", lost, "[t700] Run started\n"},
  };
  for (const auto& [name, outcome, end] : cases) {
    SCOPED_TRACE(name);
    const LoopCase c = {"",
                        {{100, {".", ""}}, {200, {kA80, "a.anm"}}, {5000, {kA80, "b.anm"}}},
                        {Returns(Status(0)), Returns(outcome)},
                        {"watch@0", "run@0", "watch@100", "watch@700", "run@700"}};
    const Watched watched = WatchThrough(c);
    EXPECT_EQ(c.expected, watched.log);
    EXPECT_EQ(-1, watched.status);
    EXPECT_FALSE(watched.hung);
    ASSERT_GE(watched.err.size(), end.size());
    EXPECT_EQ(end, watched.err.substr(watched.err.size() - end.size())) << watched.err;
  }
  // In the first run, before the watch says that it watches.
  const LoopCase first = {"", {}, {Returns(removed)}, {"watch@0", "run@0"}};
  const Watched watched = WatchThrough(first);
  EXPECT_EQ(first.expected, watched.log);
  EXPECT_EQ(-1, watched.status);
  EXPECT_EQ(std::string::npos, watched.err.find("Watching")) << watched.err;
}

// A directory that cannot be watched (a moment without permission) is said once, tried again
// every 2 seconds, and once watched again said so and followed by a run: it may have changed
// meanwhile. Directories below one that cannot be watched are not named.
TEST(WatchLoopTest, ADirectoryThatCannotBeWatchedIsTriedAgain) {
  const platform::Unwatched actors{"actors", "Permission denied"};
  const platform::Unwatched b50{"actors/no_sym/b_50", "Permission denied"};
  const platform::Unwatched below{"actors/no_sym", "Permission denied"};
  const LoopCase c = {"actors, then b_50 alone, then neither",
                      {},
                      {},
                      {"watch@0", "run@0", "watch@2000", "watch@4000", "watch@4500", "run@4500",
                       "watch@6500", "watch@8500", "watch@9000", "run@9000"},
                      {{0, {actors, below, b50}}, {3000, {b50}}, {7000, {}}}};
  const Watched watched = WatchThrough(c);
  EXPECT_EQ(c.expected, watched.log);
  EXPECT_EQ(0, watched.status);
  EXPECT_FALSE(watched.hung);
  EXPECT_EQ(
      "AddAnims: cannot watch directory 'actors' (Permission denied); trying again every 2 "
      "seconds\n"
      "[t0] Run started\n"
      "[t0] Run done, files changed: 0\n"
      "Watching the 9 source directories for new anims; press Ctrl+C to stop.\n"
      "AddAnims: cannot watch directory 'actors/no_sym/b_50' (Permission denied); trying again "
      "every 2 seconds\n"
      "AddAnims: watching directory 'actors' again\n"
      "[t4500] Run started\n"
      "[t4500] Run done, files changed: 0\n"
      "AddAnims: watching directory 'actors/no_sym/b_50' again\n"
      "[t9000] Run started\n"
      "[t9000] Run done, files changed: 0\n",
      watched.err);
  // Below the working directory, everything is below.
  const LoopCase here = {"",
                         {},
                         {},
                         {"watch@0", "run@0", "watch@2000", "watch@4000", "watch@4500", "run@4500"},
                         {{0, {{".", "Permission denied"}, actors}}, {2500, {}}},
                         5000};
  const Watched gone = WatchThrough(here);
  EXPECT_EQ(here.expected, gone.log);
  EXPECT_EQ(0u, gone.err.find("AddAnims: cannot watch directory '.' (Permission denied)"));
  EXPECT_EQ(std::string::npos, gone.err.find("'actors'")) << gone.err;
}

TEST(WatchedTreeTest, WatchesEveryDirectoryOnTheWayAndTheConfiguration) {
  const WatchedTree tree(Resolve);
  EXPECT_EQ((std::vector<std::string>{".", "actors", "actors/no_sym", "actors/no_sym/a_80",
                                      "actors/no_sym/b_50", "actors/no_sym/c_lie",
                                      "actors/no_sym/d_stand", "actors/sub_anim", "actors/symmetry",
                                      "actors/symmetry/a_80", "actors/symmetry/b_50",
                                      "actors/symmetry/c_lie", "actors/symmetry/d_stand"}),
            tree.Directories());
  ASSERT_EQ(1u, tree.Files().size());
  EXPECT_EQ(".", tree.Files()[0].directory);
  EXPECT_EQ("AddAnims.cfg", tree.Files()[0].name);
}

}  // namespace
}  // namespace driver
