// Stop requests through signals and a pipe that wakes the wait; notifications from inotify on
// Linux.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/inotify.h>
#endif

#include <chrono>
#include <cstdint>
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

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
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
      } else if (errno == ENOSPC || errno == ENOMEM) {
        // The user's limit of watches (fs.inotify.max_user_watches), or the kernel's memory.
        *whyNot = "inotify: " + dir + ": " + ErrorText(errno);
        return false;
      }
    }
    for (const auto& [wd, dir] : watched) {
      if (now.count(wd) == 0) inotify_rm_watch(fd, wd);
    }
    watched = std::move(now);
    return true;
  }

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
        if (found == watched.end()) continue;
        const std::string dir = found->second;
        if ((event.mask & IN_IGNORED) != 0) {
          watched.erase(found);
          continue;
        }
        if ((event.mask & kSelfEvents) != 0) {
          // A moved directory would go on being watched where it went.
          if ((event.mask & IN_MOVE_SELF) != 0) inotify_rm_watch(fd, event.wd);
          changes->push_back({dir, ""});
          any = true;
          continue;
        }
        const std::string entry(name, strnlen(name, event.len));
        if ((event.mask & kEntryEvents) == 0 && files.count({dir, entry}) == 0) continue;
        changes->push_back({dir, entry});
        any = true;
      }
    }
  }

  const int fd;
  std::map<int, std::string> watched;
  std::set<std::pair<std::string, std::string>> files;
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
