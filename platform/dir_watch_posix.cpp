// Stop requests through signals and a pipe that wakes the wait; notifications from inotify on
// Linux.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/inotify.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "platform/dir_watch.h"
#include "platform/error_text.h"

namespace platform {
namespace {

volatile sig_atomic_t stopRequested = 0;
// The signal handler writes a byte here, so that a poll() that began just before the signal still
// wakes.
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void OnStopSignal(int) {
  const int saved = errno;
  stopRequested = 1;
  if (wakeWrite >= 0) {
    const char byte = 0;
    // The pipe is non-blocking: a full pipe already wakes the wait.
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

// Waits until watchFd (if not -1) is readable (true), a stop is requested or timeoutMs have
// passed.
bool PollUntil(int timeoutMs, int watchFd) {
  const int64_t end = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    if (stopRequested) return false;
    pollfd fds[2];
    nfds_t count = 0;
    if (wakeRead >= 0) fds[count++] = {wakeRead, POLLIN, 0};
    const nfds_t watchAt = count;
    if (watchFd >= 0) fds[count++] = {watchFd, POLLIN, 0};
    int wait = -1;
    if (end >= 0) {
      const int64_t left = end - NowMs();
      if (left <= 0) return false;
      wait = static_cast<int>(left);
    }
    const int ready = poll(fds, count, wait);
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && watchAt < count && (fds[watchAt].revents & POLLIN) != 0) return true;
  }
}

#if defined(__linux__)

constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

class InotifyWatch final : public DirWatch {
 public:
  explicit InotifyWatch(int notifications) : fd(notifications) {}
  ~InotifyWatch() override { close(fd); }

  bool Watch(const std::vector<std::string>& directories, const std::vector<DirEntry>& watchedFiles,
             std::string* whyNot) override {
    files.clear();
    for (const DirEntry& file : watchedFiles) files.insert({file.directory, file.name});
    unwatchable.clear();
    std::map<int, std::string> now;
    for (const std::string& dir : directories) {
      uint32_t mask = kEntryEvents | kSelfEvents | IN_ONLYDIR;
      for (const DirEntry& file : watchedFiles) {
        if (file.directory == dir) mask |= IN_CLOSE_WRITE;
      }
      // The same directory again gets the same descriptor, with this mask.
      const int wd = inotify_add_watch(fd, dir.c_str(), mask);
      if (wd >= 0) {
        now.emplace(wd, dir);
      } else if (OutOfWatches(dir, whyNot)) {
        return false;
      } else if (errno != ENOENT && errno != ENOTDIR) {
        // There, or perhaps there behind a directory that may not be searched.
        unwatchable.push_back({dir, ErrorText(errno)});
      }
    }
    // A file that is a link changes where it leads: that directory is watched for its name.
    std::map<int, std::map<std::string, DirEntry>> nowTargets;
    for (const DirEntry& file : watchedFiles) {
      const std::string path = file.directory + "/" + file.name;
      struct stat link;
      if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) continue;
      char* resolved = realpath(path.c_str(), nullptr);
      if (resolved == nullptr) continue;
      const std::string target = resolved;
      free(resolved);
      const size_t slash = target.rfind('/');
      const std::string targetDirectory = slash == 0 ? "/" : target.substr(0, slash);
      // Added to the mask that the directory may have as a watched one.
      const int wd =
          inotify_add_watch(fd, targetDirectory.c_str(),
                            IN_MASK_ADD | IN_ONLYDIR | IN_CLOSE_WRITE | kEntryEvents | kSelfEvents);
      if (wd >= 0) {
        nowTargets[wd][target.substr(slash + 1)] = file;
      } else if (OutOfWatches(targetDirectory, whyNot)) {
        return false;
      }
    }
    for (const auto& [wd, dir] : watched) {
      if (now.count(wd) == 0 && nowTargets.count(wd) == 0) inotify_rm_watch(fd, wd);
    }
    for (const auto& [wd, names] : targets) {
      if (watched.count(wd) == 0 && now.count(wd) == 0 && nowTargets.count(wd) == 0)
        inotify_rm_watch(fd, wd);
    }
    watched = std::move(now);
    targets = std::move(nowTargets);
    return true;
  }

  std::vector<Unwatched> Unwatchable() const override { return unwatchable; }

  WaitResult Wait(int timeoutMs, std::vector<DirEntry>* changes) override {
    const int64_t end = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
      if (stopRequested) return WaitResult::kStopped;
      int wait = -1;
      if (end >= 0) wait = static_cast<int>(std::max<int64_t>(0, end - NowMs()));
      if (!PollUntil(wait, fd)) {
        if (stopRequested) return WaitResult::kStopped;
        if (end >= 0 && NowMs() >= end) return WaitResult::kTimeout;
        continue;
      }
      if (ReadEvents(changes)) return WaitResult::kChanges;
    }
  }

 private:
  // Reads what is queued; true when any of it is a change asked for.
  bool ReadEvents(std::vector<DirEntry>* changes) {
    bool any = false;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return any;
      for (ssize_t at = 0; at < got;) {
        inotify_event event;
        memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof event;
        at += static_cast<ssize_t>(sizeof event + event.len);
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
          // Lost events: every directory may have changed.
          for (const auto& [wd, dir] : watched) changes->push_back({dir, ""});
          any = true;
          continue;
        }
        const auto found = watched.find(event.wd);
        const auto target = targets.find(event.wd);
        if (found == watched.end() && target == targets.end()) continue;
        if ((event.mask & IN_IGNORED) != 0) {
          if (found != watched.end()) watched.erase(found);
          if (target != targets.end()) targets.erase(target);
          continue;
        }
        const bool self = (event.mask & kSelfEvents) != 0;
        // A moved directory would go on being watched where it went.
        if ((event.mask & IN_MOVE_SELF) != 0) inotify_rm_watch(fd, event.wd);
        const std::string entry(name, strnlen(name, event.len));
        if (target != targets.end()) {
          for (const auto& [targetName, file] : target->second) {
            if (!self && targetName != entry) continue;
            changes->push_back(file);
            any = true;
          }
        }
        if (found == watched.end()) continue;
        const std::string dir = found->second;
        if (self) {
          changes->push_back({dir, ""});
          any = true;
          continue;
        }
        if ((event.mask & kEntryEvents) == 0 && files.count({dir, entry}) == 0) continue;
        changes->push_back({dir, entry});
        any = true;
      }
    }
  }

  // True, with the reason, when the system's limit of watches (fs.inotify.max_user_watches) or
  // the kernel's memory stopped the watch of dir.
  static bool OutOfWatches(const std::string& dir, std::string* whyNot) {
    if (errno != ENOSPC && errno != ENOMEM) return false;
    *whyNot = "inotify: " + dir + ": " + ErrorText(errno);
    return true;
  }

  const int fd;
  std::map<int, std::string> watched;
  // The directories where watched links lead, by descriptor: each target's name there, and the
  // file whose change it is.
  std::map<int, std::map<std::string, DirEntry>> targets;
  std::set<std::pair<std::string, std::string>> files;
  std::vector<Unwatched> unwatchable;  // see Unwatchable
};

#endif

}  // namespace

void CatchStopRequests() {
  int ends[2];
  if (wakeRead < 0 && pipe(ends) == 0) {
    for (int end : ends) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    wakeRead = ends[0];
    wakeWrite = ends[1];
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The run's reads and writes go on where the signal found them.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

bool WaitForStop(int timeoutMs) {
  PollUntil(timeoutMs, -1);
  return stopRequested != 0;
}

bool WorkingDirectoryRemoved() {
  // Linux's getcwd fails with ENOENT once the directory is removed; elsewhere it has no links.
  char path[1];
  if (getcwd(path, sizeof path) == nullptr && errno == ENOENT) return true;
  struct stat here;
  return stat(".", &here) == 0 && here.st_nlink == 0;
}

std::unique_ptr<DirWatch> NotifyingDirWatch(std::string* whyNot) {
#if defined(__linux__)
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    *whyNot = "inotify: " + ErrorText(errno);
    return nullptr;
  }
  return std::make_unique<InotifyWatch>(fd);
#else
  *whyNot = "this system sends no notifications";
  return nullptr;
#endif
}

}  // namespace platform
