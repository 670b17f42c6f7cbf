// The fixed run over the nine anim types.
#pragma once

#include <cstddef>
#include <string>

#include "animparams/messages.h"
#include "driver/options.h"
#include "driver/work_ahead.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace driver {

inline constexpr int kExitWouldChange = 1;  // --check: a parameter file is not up to date
inline constexpr int kExitUsage = 2;        // a bad command line or directory: nothing was done

// What a run is handed: it works on disk, says its messages on console, and sends the diff of
// --diff and the names of --list to data, which they need. concurrency tells whether directories
// may be listed on threads ahead of the scans; the bytes are the same either way.
struct RunContext {
  const Options& options;
  Concurrency concurrency;
  platform::FileSystem& disk;
  animparams::Console& console;
  platform::Output* data = nullptr;
  // The directory that the names of --diff, --list and --files are shown from: where the tool was
  // started, before the options' directories (see EnterOptionDirectories).
  std::string start;

  // The same run on another disk: one that wraps this one.
  RunContext On(platform::FileSystem& other) const {
    return {options, concurrency, other, console, data, start};
  }
};

// Runs the tool in the current directory, or in the options' directories; returns the exit
// status: 0, or -1 on failure, or one of the above. With several folders, a run in each, from the
// starting directory, headed by its folder on standard error; the status is the worst of theirs.
int Run(RunContext context);

// Run in two steps, for a caller that runs more than once (--watch, one folder at most): the
// options' directories
// entered once, setting context->start (false, with its message, at the first directory that
// fails), then each run where they led; changed, when given, gets the number of parameter files
// whose bytes the run changed (a dry run: would change).
bool EnterOptionDirectories(RunContext* context);
int RunEntered(const RunContext& context, size_t* changed = nullptr);

}  // namespace driver
