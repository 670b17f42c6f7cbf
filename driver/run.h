// The fixed run over the nine anim types.
#pragma once

#include <optional>
#include <string>

#include "animparams/messages.h"
#include "driver/listings.h"
#include "driver/options.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace driver {

inline constexpr int kExitWouldChange = 1;  // --check: a parameter file is not up to date
inline constexpr int kExitUsage = 2;        // a bad command line or directory: nothing was done

// Runs the tool in the current directory, or in the options' directories, on disk, saying its
// messages on console; returns the exit status: 0, or -1 on failure, or one of the above. With
// several folders, a run in each, headed by its folder on standard error; the status is the worst
// of theirs. The diff of --diff and the names of --list go to data, which they need. concurrency
// tells whether directories may be listed on threads ahead of the scans; the bytes are the same
// either way.
int Run(const Options& options, Concurrency concurrency, platform::FileSystem& disk,
        animparams::Console& console, platform::Output* data);

// Run in two steps, for a caller that runs more than once (--watch, one folder at most): the
// options' directories entered once, giving the starting directory that names are shown from
// (none, with its message, at the first directory that fails), then each run where they led.
std::optional<std::string> EnterOptionDirectories(const Options& options,
                                                  platform::FileSystem& disk,
                                                  animparams::Console& console);
int RunEntered(const Options& options, Concurrency concurrency, platform::FileSystem& disk,
               animparams::Console& console, platform::Output* data, const std::string& start);

}  // namespace driver
