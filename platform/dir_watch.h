// Waiting for changes in a few directories: the system's notifications where it has them, a
// listing every few seconds where it has none or they miss changes (network shares).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

// An entry of a watched directory. A change with an empty name is the directory itself: it went
// away, was moved, or changes were lost and anything may have changed (an empty directory, too).
struct DirEntry {
  std::string directory;  // as handed to Watch
  std::string name;
};

enum class WaitResult { kChanges, kTimeout, kStopped };

// A directory that may be there but could not be watched (no permission to read it or to reach
// it), with the system's reason.
struct Unwatched {
  std::string directory;  // as handed to Watch
  std::string reason;
};

class DirWatch {
 public:
  virtual ~DirWatch();

  // From now on watches these directories (paths of this system) for entries created, removed or
  // renamed, and the files for their contents too; those not there are left out. Called again,
  // it adds the ones that appeared and drops those that are gone or no longer asked for; what
  // was seen in a directory watched before and after is not lost. A file that is a link is
  // watched where it leads too, and its changes there come under its own name. False, with the
  // reason in *whyNot, when the system's limit of watches is reached.
  virtual bool Watch(const std::vector<std::string>& directories,
                     const std::vector<DirEntry>& files, std::string* whyNot) = 0;

  // The directories that the last Watch left out although they may be there: a later Watch may
  // take them (once their permissions allow). None for a source that lists the directories.
  virtual std::vector<Unwatched> Unwatchable() const;

  // Blocks until a watched directory or file changes, timeoutMs have passed (-1: no limit) or a
  // stop is requested; appends what changed to *changes.
  virtual WaitResult Wait(int timeoutMs, std::vector<DirEntry>* changes) = 0;
};

// The system's notifications (inotify, ReadDirectoryChangesW); nullptr, with the reason in
// *whyNot, when they cannot be set up.
std::unique_ptr<DirWatch> NotifyingDirWatch(std::string* whyNot);

// Looks at the directories through disk every intervalMs and compares their names with the last
// listing, and the files' stamps. A directory is listed again only when its stamp moved or was
// not settled at the last listing, and every directory on each tenth look, for the file systems
// that keep no directory times. With intervalMs 0, each Wait looks once.
std::unique_ptr<DirWatch> PollingDirWatch(FileSystem& disk, int intervalMs);

// Milliseconds on a clock that only goes forward: the watches' waits, and the watch's own clock.
int64_t NowMs();

// From now on Ctrl+C, SIGINT, SIGTERM and SIGHUP (closing the console on Windows) request a stop
// instead of ending the process: a run goes on to its end, and every Wait returns kStopped.
void CatchStopRequests();
bool StopRequested();

// Blocks until a stop is requested (true) or timeoutMs have passed (false).
bool WaitForStop(int timeoutMs);

// True when the working directory was removed while the process was in it (a POSIX system lets a
// process stay in a removed directory, where no change can ever come; Windows refuses the
// removal).
bool WorkingDirectoryRemoved();

}  // namespace platform
