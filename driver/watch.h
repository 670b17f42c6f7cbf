// --watch: a run, then another one each time the source directories or the configuration file
// change, until a stop is requested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "animparams/messages.h"
#include "driver/options.h"
#include "driver/run.h"
#include "driver/work_ahead.h"
#include "platform/dir_watch.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace driver {

// The time for the watch: a fake one lets a test drive the loop without waiting.
class WatchClock {
 public:
  virtual ~WatchClock();
  virtual int64_t NowMs() = 0;          // on a clock that only goes forward
  virtual std::string Timestamp() = 0;  // the local time, for the line before each run
};

// How often the watch lists the directories when the system cannot tell it of their changes.
inline constexpr int kFallbackPollMs = 2000;

// Says that the system cannot watch (whyNot) and the watch lists the directories every
// kFallbackPollMs instead.
void SayWatchFallback(animparams::Console& console, const std::string& whyNot);

// What one run did, as far as the watch cares.
struct RunOutcome {
  int status = 0;
  bool refused = false;              // a parameter file changed during the run and was not written
  std::vector<std::string> written;  // the last component of each file it replaced
  size_t changed = 0;                // the parameter files whose bytes it changed
  bool dryRun = false;               // changed counts the files that a real run would change
  bool dataLost = false;  // standard output carries the diff or the list, and a write to it failed
  bool gameRemoved = false;  // the working directory was removed
};

// A directory that cannot be watched is tried again this often.
inline constexpr int kRetryWatchMs = 2000;
// A run comes at the latest this long after the first change of a burst (or after the quiet
// time, when that is longer), however long the changes go on.
inline constexpr int kLongestWaitMs = 10000;

// What is watched, and which of its changes count: the working directory for AddAnims.cfg and
// actors/, each directory on the way to the nine source directories for the next one, and the
// source directories for the entries that their listings take (*.anm).
class WatchedTree {
 public:
  // resolve turns a held name into a path of this system (FileSystem::ResolvePath).
  explicit WatchedTree(const std::function<std::string(const std::string&)>& resolve);

  std::vector<std::string> Directories() const;
  std::vector<platform::DirEntry> Files() const { return files; }

  enum class Counts {
    kNo,
    kEntry,      // an entry that a run lists, or the configuration file
    kStructure,  // a directory on the way, or a watched directory itself: watch again
  };
  Counts Classify(const platform::DirEntry& change) const;

 private:
  struct Node {
    std::set<std::string> children;  // lower-case names of the next directories
    std::string mask;                // for a source directory: the wildcard of its listing
  };
  std::map<std::string, Node> nodes;  // by path
  std::vector<platform::DirEntry> files;
};

// The loop's decisions: when to run, and what to watch.
class WatchLoop {
 public:
  using Resolver = std::function<std::string(const std::string&)>;
  using DirWatchMaker = std::function<std::unique_ptr<platform::DirWatch>()>;

  // What the loop works with. A burst of changes gives one run, quietMs after its last change, or
  // kLongestWaitMs after its first.
  struct Parts {
    std::unique_ptr<platform::DirWatch> source;
    DirWatchMaker fallback;  // the polling watch, for when source cannot watch the tree
    WatchClock& clock;
    Resolver resolve;  // see WatchedTree
    animparams::Console& console;
    int quietMs;
    std::function<RunOutcome()> run;
  };

  explicit WatchLoop(Parts parts);

  // A run at once, then one after each change; returns the exit status when a stop is requested
  // (0), or when a run removed what the watch needs: the game directory, or the reader of
  // standard output where it carries the diff or the list (-1).
  int Loop();

 private:
  void Arm();
  void TakeUnwatchable();
  std::optional<int> RunOnce();
  void Take(const std::vector<platform::DirEntry>& changes);
  void Changed();
  int64_t RunDue() const;
  int Stop();

  std::unique_ptr<platform::DirWatch> source;
  DirWatchMaker fallback;
  WatchClock& clock;
  Resolver resolve;
  animparams::Console& console;
  const int quietMs;
  std::function<RunOutcome()> run;
  WatchedTree tree;
  std::set<std::string> ownWrites;  // the last run's files, whose changes are its own
  bool pending = false;             // a change since the last run
  int64_t firstChange = 0;          // of the changes since the last run
  int64_t lastChange = 0;
  // The directories said to be unwatchable (none of them below another one), and when to try
  // again.
  std::set<std::string> unwatched;
  int64_t nextTry = 0;
};

// --watch on the real disk: enters the options' directories once, then loops as WatchLoop does,
// each run a normal run of Run, until Ctrl+C or a signal to stop. out is standard output, the
// context's data, which carries the diff or the list where the options ask for one: a write to it
// that fails ends the watch.
int RunWatch(RunContext context, const platform::BufferedOutput* out);

}  // namespace driver
