// --watch through the real binary on Linux: anims exported into a watched tree reach the files,
// the bytes equal a plain run's, and a stop leaves no temporary file. Every watcher is killed on
// every way out of its test, and every wait has a limit of its own.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Generous: a loaded CI machine may take seconds where a desk takes milliseconds.
constexpr auto kPatience = std::chrono::seconds(60);

// True once done() holds, false when kPatience ran out first.
bool WaitUntil(const std::function<bool()>& done) {
  return testing_support::WaitUntil(done, kPatience);
}

// How a watcher starts, besides its directory and arguments.
struct Start {
  std::vector<std::string> prefix;  // a program that starts the tool as its only child (strace)
  bool unprivileged = false;        // when root, as user and group 65534 (nobody), from a copy
  int out = -1;                     // standard output, when not the file of scratch
};

// The tool started with --watch in dir, its output in files of scratch; killed when it goes out
// of scope still running.
class Watcher {
 public:
  Watcher(const std::string& dir, const std::vector<std::string>& args, const std::string& scratch,
          const Start& start = {})
      : outFile(scratch + "/out"), errFile(scratch + "/err"), wrapped(!start.prefix.empty()) {
    std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
    const bool dropRoot = start.unprivileged && geteuid() == 0;
    if (dropRoot) {
      // The build tree may lie where that user cannot reach (under /root).
      const std::string copy = scratch + "/AddAnims";
      fs::copy_file(exe, copy);
      exe = copy;
      GiveToUnprivileged(scratch);
    }
    std::vector<std::string> argv = start.prefix;
    argv.push_back(exe);
    argv.push_back("--watch");
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string asanOptions = AsanOptionsUnderTrace();
    pid = fork();
    if (pid == 0) {
      if (wrapped) setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
      const int out =
          start.out >= 0 ? start.out : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(126);
      if (chdir(dir.c_str()) != 0) _exit(127);
      std::vector<char*> raw;
      for (std::string& arg : argv) raw.push_back(arg.data());
      raw.push_back(nullptr);
      execvp(raw[0], raw.data());
      _exit(127);
    }
  }
  ~Watcher() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  std::string Out() const { return ReadFileBytes(outFile); }
  std::string Err() const { return ReadFileBytes(errFile); }
  // How many runs it began.
  size_t Runs() const {
    const std::string err = Err();
    size_t runs = 0;
    for (size_t at = err.find("] Run started\n"); at != std::string::npos;
         at = err.find("] Run started\n", at + 1))
      ++runs;
    return runs;
  }
  bool Watching() const {
    return Err().find("Watching the 9 source directories") != std::string::npos;
  }

  // Sends signal and waits for the end: the exit status, or -1 when it did not end in time or
  // ended by a signal.
  int Stop(int signal) {
    kill(Tool(), signal);
    return End();
  }

  // Waits for the end without a signal: the exit status, or -1 as Stop.
  int End() {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // The tool's process: the one started, or the only child of the prefix.
  pid_t Tool() const {
    if (!wrapped) return pid;
    const std::string children = ReadFileBytes("/proc/" + std::to_string(pid) + "/task/" +
                                               std::to_string(pid) + "/children");
    const pid_t child = static_cast<pid_t>(std::atol(children.c_str()));
    return child > 0 ? child : pid;
  }

  std::string outFile, errFile;
  const bool wrapped;
  pid_t pid = -1;
};

void MakeGame(const std::string& game) {
  WriteFileBytes(game + "/AddAnims.cfg", "[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n");
  MakeDirs(game + "/anims");
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/symmetry/b_50/b_50_lean.anm");
  Touch(game + "/actors/sub_anim/i1_look.anm");
  WriteFileBytes(game + "/a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
}

// What an export adds: anims in a directory that was there, in the idle directory, and in a
// source directory that was not.
void Export(const std::string& game) {
  Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
  Touch(game + "/actors/no_sym/a_80/a_80_walk.anm");
  Touch(game + "/actors/sub_anim/k1_wave.anm");
  MakeDirs(game + "/actors/symmetry/c_lie");
  Touch(game + "/actors/symmetry/c_lie/c_lie_sleep.anm");
}

bool Holds(const std::string& path, const std::string& text) {
  return ReadFileBytes(path).find(text) != std::string::npos;
}

class WatchTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(WatchTest, AnExportReachesTheFilesAsAPlainRunWritesThem) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game", plain = scratch / "plain";
  MakeGame(game);
  MakeGame(plain);
  const ToolResult first = RunTool(plain);
  ASSERT_EQ(0, first.status);
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  EXPECT_EQ(first.rawOut, watcher.Out());
  EXPECT_EQ(SnapshotFiles(plain), SnapshotFiles(game));

  Export(game);
  Export(plain);
  ASSERT_TRUE(WaitUntil([&] {
    return Holds(game + "/cs_Anims.ini", "[c_lie_sleep]") &&
           Holds(game + "/anims/IdlAnims.ini", "[k1_wave]") &&
           Holds(game + "/a_Anims.ini", "[a_80_jump]");
  })) << watcher.Err();
  ASSERT_EQ(0, RunTool(plain).status);
  EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
  EXPECT_EQ(SnapshotFiles(plain), SnapshotFiles(game));
  EXPECT_FALSE(HasTemporaryFile(game));
}

struct ModeCase {
  std::vector<std::string> args;  // besides --watch and the source's
  bool writes;                    // false: a dry run, every file stays as it was
  std::string afterExport;        // what standard output shows once the export's run is done
  std::string done;               // the end line of the export's run, on standard error
};

// -C is entered once, -q, -l, -n and --diff hold for every run: the first run prints what a plain
// run with the same options prints, and the export's run what it changed or would change.
TEST_P(WatchTest, EveryRunTakesTheOptions) {
  const std::vector<ModeCase> cases = {
      {{"-C", "game", "-q", "-l"}, true, "game/cs_Anims.ini\n", "files changed: 3"},
      {{"-C", "game", "-n"},
       false,
       "Would change <.\\cs_Anims.ini>, new blocks: 1\n",
       "files that would change: 9"},
      {{"--directory=game", "--diff"}, false, "+[c_lie_sleep]\r\n", "files that would change: 9"},
      {{"-nlC", "game"}, false, "game/cs_Anims.ini\n", "files that would change: 9"},
  };
  for (const ModeCase& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    ScopedTempDir scratch, other;
    MakeGame(scratch / "game");
    MakeGame(other / "game");
    const ToolResult first = RunTool(other.path(), c.args);
    ASSERT_EQ(0, first.status) << first.err;
    std::vector<std::string> args = GetParam();
    args.insert(args.end(), c.args.begin(), c.args.end());
    Watcher watcher(scratch.path(), args, other.path());
    ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
    EXPECT_EQ(first.rawOut, watcher.Out());
    const Files before = SnapshotFiles(scratch / "game");
    Export(scratch / "game");
    Export(other / "game");
    ASSERT_TRUE(WaitUntil([&] {
      return watcher.Out().find(c.afterExport, first.rawOut.size()) != std::string::npos;
    })) << watcher.Out();
    // Each run's output on standard output is framed on standard error: a diff or a list is
    // told from the next by the runs' lines.
    ASSERT_TRUE(WaitUntil([&] {
      const std::string err = watcher.Err();
      const size_t last = err.rfind("] Run started\n");
      return watcher.Runs() >= 2 &&
             err.find("] Run done, " + c.done + "\n", last) != std::string::npos;
    })) << watcher.Err();
    EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
    if (c.writes) {
      ASSERT_EQ(0, RunTool(other.path(), c.args).status);
      EXPECT_EQ(SnapshotFiles(other / "game"), SnapshotFiles(scratch / "game"));
    } else {
      Files exported = before;
      for (const auto& [name, bytes] : SnapshotFiles(scratch / "game")) {
        if (before.count(name) == 0) exported[name] = bytes;  // the export's anims
      }
      EXPECT_EQ(exported, SnapshotFiles(scratch / "game"));
    }
  }
}

// Parameter files and names that no listing takes start no run; this waits a while for a run
// that must not come, long against the quiet time and the polling interval.
TEST_P(WatchTest, AnIdleTreeIsNeverWrittenNorAnEditedFileRewritten) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  MakeGame(game);
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  const std::vector<std::string> others = {"a_Anims.ini", "c_Anims.ini", "anims/IdlAnims.ini"};
  std::vector<fs::file_time_type> written;
  for (const std::string& name : others) written.push_back(fs::last_write_time(game + "/" + name));
  // An editor's save of a parameter file, a file and a directory that no listing takes.
  const std::string edited = "\r\n[b_50_old]\r\n//mine\r\n\r\n";
  WriteFileBytes(game + "/b_Anims.ini", edited);
  Touch(game + "/actors/no_sym/a_80/notes.txt");
  MakeDirs(game + "/actors/props");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(1u, watcher.Runs()) << watcher.Err();
  EXPECT_EQ(edited, ReadFileBytes(game + "/b_Anims.ini"));
  for (size_t i = 0; i < others.size(); ++i)
    EXPECT_EQ(written[i], fs::last_write_time(game + "/" + others[i])) << others[i];
  // The next run reads the edit and keeps it.
  Touch(game + "/actors/no_sym/b_50/b_50_sit.anm");
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/b_Anims.ini", "[b_50_sit]"); }))
      << watcher.Err();
  EXPECT_EQ(0, watcher.Stop(SIGTERM)) << watcher.Err();
  EXPECT_EQ(2u, watcher.Runs()) << watcher.Err();
  EXPECT_TRUE(Holds(game + "/b_Anims.ini", "[b_50_old]\r\n//mine\r\n"));
}

TEST_P(WatchTest, AFailedRunDoesNotEndTheWatch) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  MakeGame(game);
  fs::remove(game + "/actors/sub_anim/i1_look.anm");
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  EXPECT_NE(std::string::npos, watcher.Err().find("] The run failed; waiting for the next change"));
  Touch(game + "/actors/sub_anim/i1_look.anm");
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/anims/IdlAnims.ini", "[i1_look]"); }))
      << watcher.Err();
  EXPECT_EQ(0, watcher.Stop(SIGINT));
}

// A linked AddAnims.cfg changes where it leads: an edit there, in place or an editor's save by
// rename, gives a run that reads it.
TEST_P(WatchTest, AnEditWhereTheConfigurationLinkLeadsGivesARun) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game", shared = scratch / "shared/AddAnims.cfg";
  MakeGame(game);
  MakeDirs(scratch / "shared");
  fs::rename(game + "/AddAnims.cfg", shared);
  fs::create_symlink("../shared/AddAnims.cfg", game + "/AddAnims.cfg");
  MakeDirs(game + "/idle");
  MakeDirs(game + "/idle2");
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  WriteFileBytes(shared, "[IdlAnims.ini file]\r\n.\\idle\\IdlAnims.ini\r\n");
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/idle/IdlAnims.ini", "[i1_look]"); }))
      << watcher.Err();
  WriteFileBytes(shared + ".new", "[IdlAnims.ini file]\r\n.\\idle2\\IdlAnims.ini\r\n");
  fs::rename(shared + ".new", shared);
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/idle2/IdlAnims.ini", "[i1_look]"); }))
      << watcher.Err();
  EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
  EXPECT_EQ(3u, watcher.Runs()) << watcher.Err();
}

// The game directory removed under the watch: the run that follows says so, and the watch ends
// with 255 rather than wait in a directory where no change can come. The -C path is not entered
// again: a tree made there later is another one.
TEST_P(WatchTest, TheGameDirectoryRemovedEndsTheWatch) {
  ScopedTempDir scratch, other;
  MakeGame(scratch / "game");
  std::vector<std::string> args = GetParam();
  args.insert(args.end(), {"-C", "game"});
  Watcher watcher(scratch.path(), args, other.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  fs::remove_all(scratch / "game");
  EXPECT_EQ(255, watcher.End()) << watcher.Err();
  const std::string end = "AddAnims: the game directory was removed; the watch ends\n";
  const std::string err = watcher.Err();
  ASSERT_GE(err.size(), end.size());
  EXPECT_EQ(end, err.substr(err.size() - end.size())) << err;
}

// Standard output carries the diff or the list and loses its reader: the run that finds it says
// so and the watch ends there with 255.
TEST(WatchOutputTest, AReaderGoneEndsTheWatchAtThatRun) {
  for (const char* mode : {"--diff", "-l"}) {
    SCOPED_TRACE(mode);
    ScopedTempDir scratch, other;
    const std::string game = scratch / "game";
    MakeGame(game);
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
    Start start;
    start.out = ends[1];
    Watcher watcher(game, {"--watch-delay", "100", mode}, other.path(), start);
    close(ends[1]);
    ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
    close(ends[0]);
    Export(game);
    EXPECT_EQ(255, watcher.End()) << watcher.Err();
    const std::string err = watcher.Err();
    const std::string end = "AddAnims: write error on standard output: Broken pipe\n";
    ASSERT_GE(err.size(), end.size());
    EXPECT_EQ(end, err.substr(err.size() - end.size())) << err;
    EXPECT_EQ(2u, watcher.Runs()) << err;
    EXPECT_EQ(err.find("] Run done"), err.rfind("] Run done")) << err;
  }
}

// True when permissions bind the watcher: the tests run as a user, or as root that may become
// nobody (not in a user namespace without that user).
bool PermissionsBind() {
  if (geteuid() != 0) return true;
  const pid_t child = fork();
  if (child == 0)
    _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A directory that cannot be read for a moment: the watch says that it cannot watch it, tries
// again, and once it can be read watches it and runs; the same for actors/, above every source
// directory. As a user that permissions bind (nobody, when the tests run as root).
TEST(WatchPermissionTest, ADirectoryUnreadableForAMomentIsWatchedAgain) {
  if (!PermissionsBind()) GTEST_SKIP() << "root may not become another user here";
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  const std::string config = "[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n";
  MakeGame(game);
  MakeDirs(game + "/actors/no_sym/c_lie");
  Start start;
  start.unprivileged = true;
  Watcher watcher(game, {"--watch-delay", "100"}, scratch.path(), start);
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  const struct {
    std::string dir, anim, file, block;
  } cases[] = {
      {"actors/symmetry/b_50", "actors/symmetry/b_50/b_50_new.anm", "bs_Anims.ini", "[b_50_new]"},
      {"actors", "actors/no_sym/c_lie/c_lie_new.anm", "c_Anims.ini", "[c_lie_new]"},
  };
  // True once the watcher said first, and then then.
  const auto saidThen = [&](const std::string& first, const std::string& then) {
    const std::string err = watcher.Err();
    const size_t at = err.find(first);
    return at != std::string::npos && err.find(then, at + first.size()) != std::string::npos;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const std::string dir = game + "/" + c.dir;
    ASSERT_EQ(0, chmod(dir.c_str(), 0));
    // A change that counts, out of the directory: its run can neither list nor watch it.
    WriteFileBytes(game + "/AddAnims.cfg", config);
    const std::string cannot = "AddAnims: cannot watch directory '" + c.dir +
                               "' (Permission denied); trying again every 2 seconds\n";
    ASSERT_TRUE(WaitUntil([&] { return saidThen(cannot, "] The run failed"); })) << watcher.Err();
    ASSERT_EQ(0, chmod(dir.c_str(), 0755));
    // Tried again, watched, and run: it may have changed meanwhile.
    const std::string again = "AddAnims: watching directory '" + c.dir + "' again\n";
    ASSERT_TRUE(WaitUntil([&] { return saidThen(again, "] Run done"); })) << watcher.Err();
    // Only its notifications can bring this one.
    Touch(game + "/" + c.anim);
    ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/" + c.file, c.block); })) << watcher.Err();
  }
  EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
}

TEST_P(WatchTest, AConflictedFileIsNeverWrittenUntilResolved) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  MakeGame(game);
  const std::string marked =
      "\r\n[a_80_walk]\r\n<<<<<<< HEAD\r\nspeed=1\r\n=======\r\n"
      "speed=2\r\n>>>>>>> feature\r\n\r\n";
  WriteFileBytes(game + "/a_Anims.ini", marked);
  const Files before = SnapshotFiles(game);
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  EXPECT_NE(std::string::npos,
            watcher.Err().find("AddAnims: .\\a_Anims.ini: unresolved merge conflict (line 3): "
                               "resolve it, then run again\n"))
      << watcher.Err();
  EXPECT_NE(std::string::npos, watcher.Err().find("] The run failed; waiting for the next change"));
  EXPECT_EQ(before, SnapshotFiles(game));
  WriteFileBytes(game + "/a_Anims.ini", "\r\n[a_80_walk]\r\nspeed=2\r\n\r\n");
  Export(game);
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/a_Anims.ini", "[a_80_jump]"); }))
      << watcher.Err();
  EXPECT_EQ(0, watcher.Stop(SIGINT));
}

// Each run of a watch checks out the read-only files it would change, once, before it writes.
TEST_P(WatchTest, EveryRunChecksOutWhatItWouldChange) {
  // Root writes a read-only file without a checkout: the watch runs as nobody then.
  if (!PermissionsBind()) GTEST_SKIP() << "root may not become another user here";
  Start start;
  start.unprivileged = true;
  ScopedTempDir scratch;
  const std::string game = scratch / "game", log = scratch / "checkout.log",
                    script = scratch / "checkout.sh";
  MakeGame(game);
  WriteFileBytes(script, "#!/bin/sh\necho \"$@\" >> '" + log + "'\nchmod u+w \"$@\"\n");
  chmod(script.c_str(), 0755);
  GiveToUnprivileged(scratch.path());
  chmod((game + "/a_Anims.ini").c_str(), 0444);
  std::vector<std::string> args = GetParam();
  args.insert(args.end(), {"--checkout", script});
  Watcher watcher(game, args, scratch.path(), start);
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  EXPECT_TRUE(Holds(game + "/a_Anims.ini", "[a_80_run]")) << watcher.Err();
  EXPECT_EQ("a_Anims.ini\n", ReadFileBytes(log));
  chmod((game + "/a_Anims.ini").c_str(), 0444);
  Export(game);
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/a_Anims.ini", "[a_80_jump]"); }))
      << watcher.Err();
  EXPECT_EQ("a_Anims.ini\na_Anims.ini\n", ReadFileBytes(log));
  EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
}

// Where the system's notifications cannot be set up, the watch says so and lists the directories
// every two seconds: strace makes inotify fail as a system out of instances or of watches does.
TEST(WatchFallbackTest, NoNotificationsGiveAPollingWatch) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"inotify_init1:error=EMFILE", "inotify: Too many open files"},
      {"inotify_add_watch:error=ENOSPC", "inotify: .: No space left on device"},
  };
  for (const auto& [inject, why] : cases) {
    SCOPED_TRACE(inject);
    ScopedTempDir scratch;
    const std::string game = scratch / "game";
    MakeGame(game);
    std::vector<std::string> strace = {"strace", "-f", "-o", "/dev/null"};
    for (const std::string& word : StraceInjecting({inject})) strace.push_back(word);
    Watcher watcher(game, {"--watch-delay", "100"}, scratch.path(), {strace});
    ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
    EXPECT_NE(std::string::npos, watcher.Err().find("AddAnims: cannot watch for changes (" + why +
                                                    "); looking every 2 seconds instead\n"))
        << watcher.Err();
    Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
    ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/a_Anims.ini", "[a_80_jump]"); }))
        << watcher.Err();
    EXPECT_EQ(0, watcher.Stop(SIGINT)) << watcher.Err();
  }
}

// The watcher held by strace at the first fsync of its first run (the temporary file that
// replaces a_Anims.ini, after every file was read and every directory listed); whileHeld runs
// then, and the watcher goes on. Both processes are killed on every way out.
class HeldWatcher {
 public:
  HeldWatcher(const std::string& dir, const std::string& scratch)
      : traceFile(scratch + "/trace"), outFile(scratch + "/out"), errFile(scratch + "/err") {
    const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
    const std::string asanOptions = AsanOptionsUnderTrace();
    strace = fork();
    if (strace == 0) {
      setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      if (chdir(dir.c_str()) != 0) _exit(127);
      execlp("strace", "strace", "-f", "-o", traceFile.c_str(), "-e", "trace=fsync", "-e",
             "signal=SIGSTOP", "-e", "inject=fsync:signal=SIGSTOP:when=1", exe.c_str(), "--watch",
             "--watch-delay", "100", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~HeldWatcher() {
    if (tool > 0) kill(tool, SIGKILL);
    if (strace > 0) {
      kill(strace, SIGKILL);
      waitpid(strace, nullptr, 0);
    }
  }

  // Waits for the hold; false when the watcher was never held.
  bool Held() {
    return WaitUntil([&] {
      const std::string trace = ReadFileBytes(traceFile);
      const size_t at = trace.find(" --- stopped by SIGSTOP ---");
      if (at == std::string::npos) return false;
      const size_t start = trace.rfind('\n', at);
      tool = static_cast<pid_t>(
          std::atol(trace.c_str() + (start == std::string::npos ? 0 : start + 1)));
      return true;
    });
  }
  void Signal(int signal) { kill(tool, signal); }
  void GoOn() { kill(tool, SIGCONT); }
  std::string Out() const { return ReadFileBytes(outFile); }
  std::string Err() const { return ReadFileBytes(errFile); }
  // The exit status of the watcher as strace hands it on, or -1.
  int End() {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(strace, &status, WNOHANG) == strace; })) return -1;
    strace = tool = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string traceFile, outFile, errFile;
  pid_t strace = -1;
  pid_t tool = -1;
};

TEST(HeldWatchTest, AStopDuringARunLetsTheRunFinishAndEndsWithZero) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir scratch;
  const std::string game = scratch / "game", plain = scratch / "plain";
  MakeGame(game);
  MakeGame(plain);
  ASSERT_EQ(0, RunTool(plain).status);
  HeldWatcher watcher(game, scratch.path());
  ASSERT_TRUE(watcher.Held()) << watcher.Err();
  // While its temporary file is half done; by default the signal would leave it behind.
  watcher.Signal(SIGINT);
  watcher.GoOn();
  EXPECT_EQ(0, watcher.End()) << watcher.Err();
  EXPECT_EQ(SnapshotFiles(plain), SnapshotFiles(game));
  EXPECT_FALSE(HasTemporaryFile(game));
  EXPECT_EQ(std::string::npos, watcher.Err().find("Watching the 9 source directories"))
      << watcher.Err();
}

TEST(HeldWatchTest, AnEditRefusedDuringARunIsReadByTheNextOne) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  MakeGame(game);
  HeldWatcher watcher(game, scratch.path());
  ASSERT_TRUE(watcher.Held()) << watcher.Err();
  const std::string saved = "\r\n[a_80_walk]\r\nspeed=2.5\r\n\r\n";
  WriteFileBytes(game + "/a_Anims.ini.new", saved);
  fs::rename(game + "/a_Anims.ini.new", game + "/a_Anims.ini");
  watcher.GoOn();
  ASSERT_TRUE(WaitUntil([&] { return Holds(game + "/a_Anims.ini", "[a_80_run]"); }))
      << watcher.Err();
  watcher.Signal(SIGINT);
  EXPECT_EQ(0, watcher.End()) << watcher.Err();
  EXPECT_EQ("\r\n[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\nspeed=2.5\r\n\r\n",
            ReadFileBytes(game + "/a_Anims.ini"));
  // The refusal tells that the watch runs again by itself.
  EXPECT_NE(std::string::npos,
            watcher.Out().find("AnimParams file changed during the run!!! <.\\a_Anims.ini>\n"
                               "It was not written; the watch runs again once nothing changes.\n"))
      << watcher.Out();
  EXPECT_FALSE(HasTemporaryFile(game));
}

// The system's notifications, and a listing every second.
INSTANTIATE_TEST_SUITE_P(Sources, WatchTest,
                         testing::Values(std::vector<std::string>{"--watch-delay", "100"},
                                         std::vector<std::string>{"--poll", "1"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& param) {
                           return param.index == 0 ? std::string("Notifications")
                                                   : std::string("Polling");
                         });

}  // namespace
