// A dry run under an inotify watcher of the game directory, as an editor or another watch has
// one, on Linux: no mode of a dry run opens a parameter file for writing, nor changes, creates or
// removes anything there; the real run, seen by the same watcher, does.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

constexpr uint32_t kWriteEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The names of the entries of a directory that were written, changed, created or removed.
class Watcher {
 public:
  explicit Watcher(const std::string& dir) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd >= 0) watch = inotify_add_watch(fd, dir.c_str(), kWriteEvents);
  }
  ~Watcher() {
    if (fd >= 0) close(fd);
  }
  bool ok() const { return fd >= 0 && watch >= 0; }

  // What happened since the last call, one "EVENT name" a line; the run has ended, so every
  // event of it is queued.
  std::string Events() {
    std::string seen;
    alignas(inotify_event) char buffer[1 << 16];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return seen;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (event->mask & IN_CLOSE_WRITE) seen += "closed after writing " + name + "\n";
        if (event->mask & IN_MODIFY) seen += "modified " + name + "\n";
        if (event->mask & IN_ATTRIB) seen += "attributes of " + name + "\n";
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) seen += "created " + name + "\n";
        if (event->mask & (IN_DELETE | IN_MOVED_FROM)) seen += "removed " + name + "\n";
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int fd;
  int watch = -1;
};

TEST(WatchedDryRunTest, NoDryRunOpensAParameterFileForWriting) {
  ScopedTempDir dir;
  MakeSmallGame(dir);
  // A file that cannot be written is still found so, without being opened for writing.
  WriteFileBytes(dir / "c_Anims.ini", "\r\n");
  chmod((dir / "c_Anims.ini").c_str(), 0444);
  const bool root = geteuid() == 0;
  Watcher watcher(dir.path());
  if (!watcher.ok()) GTEST_SKIP() << "no inotify here";
  const std::vector<Args> dryRuns = {{"-n"},           {"--check", "-q"}, {"--diff"},
                                     {"-n", "-l"},     {"--orphans"},     {"--prune", "-n"},
                                     {"--check", "-l"}};
  for (const Args& args : dryRuns) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const ToolResult run = RunTool(dir.path(), args);
    EXPECT_EQ(root ? (args[0] == "--check" ? 1 : 0) : 255, run.status) << run.out << run.err;
    EXPECT_EQ("", watcher.Events());
  }
  // The same watcher sees the real run's replacements.
  const ToolResult run = RunTool(dir.path(), {"-q"});
  EXPECT_NE(std::string::npos, watcher.Events().find("created a_Anims.ini\n"));
  static_cast<void>(run);
}

}  // namespace
