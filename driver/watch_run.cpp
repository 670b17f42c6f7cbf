/*
 * Runs the watch on the real disk. RunWatch enters the option directories, picks a source of
 * change notices and hands WatchLoop a callback that does one run. Each run goes through its own
 * RunWrites, which passes writes on to the real disk and notes their names, so the loop can tell
 * the run's own changes from others.
 */
#include <ctime>
#include <utility>

#include "driver/run.h"
#include "driver/watch.h"
#include "platform/passing_file_system.h"

namespace driver {
namespace {

// The disk of one run: notes the files it replaces, and whether one was refused.
class RunWrites final : public platform::PassingFileSystem {
 public:
  explicit RunWrites(platform::FileSystem& realDisk) : PassingFileSystem(realDisk) {}

  platform::WriteResult ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                         const platform::FileStamp* expected) override {
    platform::WriteResult result = disk.ReplaceFileBytes(path, bytes, expected);
    const size_t slash = path.find_last_of("/\\");
    // Noted whatever the result, so a refused write is listed too. Only the last component is
    // kept: "actors/x\a.ini" gives "a.ini".
    outcome.written.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    if (result == platform::WriteStatus::kChanged) outcome.refused = true;
    return result;
  }

  RunOutcome outcome;
};

class SystemClock final : public WatchClock {
 public:
  int64_t NowMs() override { return platform::NowMs(); }
  std::string Timestamp() override {
    const std::time_t now = std::time(nullptr);
    // The format needs 19 characters and the terminator; with no local time the text stays empty.
    char text[32] = "";
    const std::tm* local = std::localtime(&now);
    if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
  }
};

}  // namespace

int RunWatch(RunContext context, const platform::BufferedOutput* out) {
  if (!EnterOptionDirectories(&context)) return kExitUsage;
  const Options& options = context.options;
  platform::FileSystem& disk = context.disk;
  animparams::Console& console = context.console;
  platform::CatchStopRequests();
  console.RunsAgainByItself();
  std::unique_ptr<platform::DirWatch> source;
  if (options.pollSeconds > 0) {
    // Seconds to milliseconds: 3 gives 3000. Zero asks for system notices instead.
    source = platform::PollingDirWatch(disk, options.pollSeconds * 1000);
  } else {
    std::string whyNot;
    source = platform::NotifyingDirWatch(&whyNot);
    if (source == nullptr) {
      SayWatchFallback(console, whyNot);
      source = platform::PollingDirWatch(disk, kFallbackPollMs);
    }
  }
  SystemClock clock;
  // For a source that was made but later cannot watch the tree; the case above is one that could
  // not be made at all.
  const auto polling = [&disk] { return platform::PollingDirWatch(disk, kFallbackPollMs); };
  const auto resolve = [&disk](const std::string& held) { return disk.ResolvePath(held); };
  const auto runOnce = [&] {
    RunWrites runDisk(disk);
    RunOutcome outcome;
    outcome.status = RunEntered(context.On(runDisk), &outcome.changed);
    console.EndLine();
    console.Flush();
    // Flushed before Failure is asked below, since a buffered write can fail only once it is sent.
    if (context.data != nullptr) context.data->Flush();
    outcome.refused = runDisk.outcome.refused;
    outcome.written = std::move(runDisk.outcome.written);
    outcome.dryRun = options.dryRun;
    outcome.dataLost = out != nullptr && WritesData(options) && out->Failure() != 0;
    outcome.gameRemoved = platform::WorkingDirectoryRemoved();
    return outcome;
  };
  WatchLoop loop(
      {std::move(source), polling, clock, resolve, console, options.watchDelayMs, runOnce});
  return loop.Loop();
}

}  // namespace driver
