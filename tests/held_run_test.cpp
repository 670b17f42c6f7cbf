// An artist's save that lands while the real binary runs, on Linux: strace stops the tool at its
// first fsync (of the temporary file that replaces a_Anims.ini, after every parameter file was
// read and every directory listed), the test saves a_Anims.ini as an editor does, and lets the
// tool go on. Not a listing: the directories are listed on threads of their own, each of which
// strace would stop at its own first one. The last moment is held too: the tool's first rename,
// after its last look at the file, with an edit saved there; and a run on a file system that
// lacks the renames that look for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The exit status of a run whose write was refused: a failed Write ends the run with -1.
constexpr int kStatusAfterRefusedWrite = 255;

struct HeldRun {
  std::string out;
  int status = -1;
};

// The pid of the process that strace reports stopped by its injected SIGSTOP, or -1 while none is.
pid_t StoppedPid(const std::string& traceFile) {
  const std::string trace = ReadFileBytes(traceFile);
  const size_t at = trace.find(" --- stopped by SIGSTOP ---");
  if (at == std::string::npos) return -1;
  const size_t start = trace.rfind('\n', at);
  return static_cast<pid_t>(
      std::atol(trace.c_str() + (start == std::string::npos ? 0 : start + 1)));
}

// Runs the tool in dir under strace, holds it at its first fsync, calls whileHeld, then lets it
// finish.
HeldRun RunHeld(const std::string& dir, const std::string& scratch,
                const std::function<void()>& whileHeld) {
  const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
  const std::string traceFile = scratch + "/trace";
  const std::string outFile = scratch + "/out";
  // LeakSanitizer cannot work under ptrace; a sanitized build leaves leaks to its other runs.
  const std::string asanOptions = AsanOptionsUnderTrace();
  const pid_t strace = fork();
  if (strace == 0) {
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    // The group stop is reported in the trace: only then is the tool sure to be held.
    execlp("strace", "strace", "-f", "-o", traceFile.c_str(), "-e", "trace=fsync", "-e",
           "signal=SIGSTOP", "-e", "inject=fsync:signal=SIGSTOP:when=1", exe.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  HeldRun run;
  pid_t tool = -1;
  // Not a timing: the loop only waits for the stop, and gives up on a tool that never stops.
  for (int tries = 0; tries < 6000 && tool < 0; ++tries) {
    tool = StoppedPid(traceFile);
    if (tool < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int wstatus;
    if (tool < 0 && waitpid(strace, &wstatus, WNOHANG) == strace) {
      ADD_FAILURE() << "the tool ended without being held: " << ReadFileBytes(outFile);
      return run;
    }
  }
  if (tool < 0) {
    kill(strace, SIGKILL);
    waitpid(strace, nullptr, 0);
    ADD_FAILURE() << "the tool was never held";
    return run;
  }
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(tool) + "/stat");
  const size_t state = stat.rfind(") ");
  EXPECT_TRUE(state != std::string::npos && (stat[state + 2] == 't' || stat[state + 2] == 'T'))
      << stat;
  whileHeld();
  kill(tool, SIGCONT);
  int wstatus = 0;
  waitpid(strace, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = ReadFileBytes(outFile);
  return run;
}

// Runs the tool in dir, holds it as it enters its first rename of any kind (after the last look
// at the file it replaces), calls whileHeld, then lets it finish. strace attaches to the tool's
// process before exec and delays that rename for longer than any test runs; its end detaches
// the tool, which goes on with the rename. A signal cannot hold the rename: strace delivers it
// only when the call has returned.
// With afterTheRename, the rename is held as it returns, done.
HeldRun RunHeldAtRename(const std::string& dir, const std::string& scratch,
                        const std::function<void()>& whileHeld, bool afterTheRename = false) {
  const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
  const std::string traceFile = scratch + "/trace";
  const std::string outFile = scratch + "/out";
  const std::string asanOptions = AsanOptionsUnderTrace();
  HeldRun run;
  const pid_t tool = fork();
  if (tool == 0) {
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    // In turn: a thread that ends during a write (the next set's rendering) makes strace print the
    // held rename as begun, before it has run, and the test would act too early.
    setenv("ADDANIMS_SEQUENTIAL", "1", 1);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    raise(SIGSTOP);  // until strace is attached
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  if (waitpid(tool, &wstatus, WUNTRACED) != tool || !WIFSTOPPED(wstatus)) {
    ADD_FAILURE() << "the tool did not stop before exec";
    return run;
  }
  const std::string calls = "rename,renameat,renameat2";
  const pid_t strace = fork();
  if (strace == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string hold = std::string("inject=") + calls +
                             (afterTheRename ? ":delay_exit" : ":delay_enter") +
                             "=3600000000:when=1";
    execlp("strace", "strace", "-f", "-p", std::to_string(tool).c_str(), "-o", traceFile.c_str(),
           "-e", ("trace=" + calls).c_str(), "-e", "signal=none", "-e", hold.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Not timings: the loops wait for strace to attach and for the tool to reach its rename, and
  // give up on one that never does.
  const auto waitFor = [&](const std::function<bool()>& done) {
    for (int tries = 0; tries < 6000; ++tries) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  const bool attached = waitFor([&] {
    const std::string status = ReadFileBytes("/proc/" + std::to_string(tool) + "/status");
    const size_t at = status.find("TracerPid:\t");
    return at != std::string::npos && status.compare(at + 11, 2, "0\n") != 0;
  });
  kill(tool, SIGCONT);
  const bool held = attached && waitFor([&] {
                      return ReadFileBytes(traceFile).find("rename") != std::string::npos ||
                             waitpid(tool, &wstatus, WNOHANG) == tool;
                    });
  const bool ended = held && ReadFileBytes(traceFile).find("rename") == std::string::npos;
  EXPECT_TRUE(held && !ended) << "the tool was never held: " << ReadFileBytes(outFile);
  if (held && !ended) whileHeld();
  kill(strace, SIGTERM);
  waitpid(strace, nullptr, 0);
  if (!ended) {
    if (!held) kill(tool, SIGKILL);
    waitpid(tool, &wstatus, 0);
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = ReadFileBytes(outFile);
  return run;
}

TEST(HeldRunTest, AnEditSavedDuringTheRunIsKept) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir game, scratch;
  // Every file there, so that each is read before the first write.
  for (const char* name : kParameterFiles) WriteFileBytes(game / name, "\r\n");
  WriteFileBytes(game / "AddAnims.cfg", "");
  WriteFileBytes(game / "a_Anims.ini", "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n");
  Touch(game / "actors/no_sym/a_80/a_80_walk.anm");
  Touch(game / "actors/no_sym/a_80/a_80_run.anm");
  Touch(game / "actors/sub_anim/i1_wait.anm");
  const std::string saved = "\r\n[a_80_walk]\r\nspeed=2.5\r\n\r\n";

  const HeldRun run = RunHeld(game.path(), scratch.path(), [&] {
    WriteFileBytes(game / "a_Anims.ini.new", saved);
    fs::rename(game / "a_Anims.ini.new", game / "a_Anims.ini");
  });
  EXPECT_EQ(
      "Adding standard anims\n"
      "AnimId <a_80_run> \tadded.\n"
      "AnimParams file changed during the run!!! <.\\a_Anims.ini>\n"
      "It was not written; run the tool again.\n"
      "\n\nAdding idle anims\n"
      "AnimId <i1_wait> \tadded.\n"
      "\nEnd.\n",
      run.out);
  EXPECT_EQ(kStatusAfterRefusedWrite, run.status);
  const auto files = SnapshotFiles(game.path());
  EXPECT_EQ(saved, files.at("a_Anims.ini"));
  EXPECT_EQ("\r\n[i1_wait]\r\n//new anim\r\n\r\n", files.at("IdlAnims.ini"));
  EXPECT_EQ(9u + 4u, files.size());  // the nine, the configuration, three anims: no temporary file
}

// An edit that lands at the very last moment, as the run renames its new a_Anims.ini into place:
// saved by rename as editors do, appended in place, deleted, or made where there was no file.
TEST(HeldRunTest, AnEditSavedAsTheFileIsRenamedIsKept) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  const std::string old = "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n";
  const std::string saved = "\r\n[a_80_walk]\r\nspeed=2.5\r\n\r\n";
  struct Case {
    const char* name;
    bool there;  // a_Anims.ini is there when the run reads it
    std::function<void(const std::string&)> edit;
    std::string kept;  // "<missing>" for no file
  } cases[] = {
      {"saved by rename", true,
       [&](const std::string& file) {
         WriteFileBytes(file + ".new", saved);
         fs::rename(file + ".new", file);
       },
       saved},
      {"appended in place", true,
       [&](const std::string& file) {
         const int fd = open(file.c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(5, write(fd, "//x\r\n", 5));
         close(fd);
       },
       old + "//x\r\n"},
      {"deleted", true, [](const std::string& file) { fs::remove(file); }, "<missing>"},
      {"made new", false, [&](const std::string& file) { WriteFileBytes(file, saved); }, saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir game, scratch;
    for (const char* name : kParameterFiles) WriteFileBytes(game / name, "\r\n");
    WriteFileBytes(game / "AddAnims.cfg", "");
    if (c.there) {
      WriteFileBytes(game / "a_Anims.ini", old);
    } else {
      fs::remove(game / "a_Anims.ini");
    }
    Touch(game / "actors/no_sym/a_80/a_80_walk.anm");
    Touch(game / "actors/no_sym/a_80/a_80_run.anm");
    Touch(game / "actors/sub_anim/i1_wait.anm");

    const HeldRun run =
        RunHeldAtRename(game.path(), scratch.path(), [&] { c.edit(game / "a_Anims.ini"); });
    EXPECT_NE(std::string::npos, run.out.find("AnimParams file changed during the run!!! "
                                              "<.\\a_Anims.ini>\nIt was not written; run the "
                                              "tool again.\n"))
        << run.out;
    EXPECT_EQ(kStatusAfterRefusedWrite, run.status);
    const auto files = SnapshotFiles(game.path());
    EXPECT_EQ(c.kept, files.count("a_Anims.ini") ? files.at("a_Anims.ini") : "<missing>");
    EXPECT_EQ("\r\n[i1_wait]\r\n//new anim\r\n\r\n", files.at("IdlAnims.ini"));
    // The nine or eight, the configuration, three anims: no temporary file, no old one.
    EXPECT_EQ((c.kept == "<missing>" ? 8u : 9u) + 4u, files.size());
  }
}

// The unlinks the binary makes before its main (ThreadSanitizer's runtime removes the file it
// maps its read-only data from), which an injection into the run's own first one must pass over;
// -1 when strace fails.
int UnlinksBeforeMain(const std::string& exe) {
  ScopedTempDir scratch;
  const std::string trace = scratch / "trace";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + trace +
                              "' -e trace=unlink,unlinkat '" + exe + "' --version >/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  const std::string lines = ReadFileBytes(trace);
  return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
}

// The old file, swapped out of the way, cannot be removed (an I/O error, a file system that
// refuses): the file is written, and standard error names the temporary file left with the old
// bytes, which may be deleted.
TEST(HeldRunTest, AnOldFileThatCannotBeRemovedIsNamed) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
  const int before = UnlinksBeforeMain(exe);
  ASSERT_GE(before, 0);
  const std::string old = "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n";
  for (const auto& [error, reason] :
       {std::pair<std::string, std::string>{"EIO", "Input/output error"},
        {"EPERM", "Operation not permitted"}}) {
    SCOPED_TRACE(error);
    ScopedTempDir game, scratch;
    WriteFileBytes(game / "a_Anims.ini", old);
    Touch(game / "actors/no_sym/a_80/a_80_run.anm");
    Touch(game / "actors/sub_anim/i1_wait.anm");
    const std::string command =
        "cd '" + game.path() + "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null " +
        StraceInjectingWords(
            {"unlink,unlinkat:error=" + error + ":when=" + std::to_string(before + 1)}) +
        " '" + exe + "' -q >'" + scratch.path() + "/out' 2>'" + scratch.path() + "/err'";
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ("", ReadFileBytes(scratch / "out"));
    auto files = SnapshotFiles(game.path());
    EXPECT_EQ("\r\n[a_80_run]\r\n//new anim\r\n" + old, files.at("a_Anims.ini"));
    std::string left;
    for (const auto& [name, bytes] : files) {
      if (name.rfind(".AddAnims-", 0) == 0) left = name;
    }
    ASSERT_NE("", left) << ReadFileBytes(scratch / "err");
    EXPECT_EQ(old, files.at(left));
    EXPECT_EQ("AddAnims: could not remove ./" + left + " (" + reason +
                  "): a copy the run no longer needs; you may delete it\n",
              ReadFileBytes(scratch / "err"));
  }
}

// Two saves within the replacement, as doc/design.md has them: the first lands as the run swaps
// its file in (the file that comes out is no longer the one read), the second before the swap
// back. The swap back puts the first in place and leaves the second, the newer, under the
// temporary name: standard error names it as a save not to delete. Held after the swap, where
// the first save is put as the file that came out.
TEST(HeldRunTest, ASaveLeftUnderTheTemporaryNameIsNamed) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir game, scratch;
  for (const char* name : kParameterFiles) WriteFileBytes(game / name, "\r\n");
  WriteFileBytes(game / "a_Anims.ini", "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n");
  Touch(game / "actors/no_sym/a_80/a_80_walk.anm");
  Touch(game / "actors/no_sym/a_80/a_80_run.anm");
  Touch(game / "actors/sub_anim/i1_wait.anm");
  const std::string first = "\r\n[a_80_walk]\r\nspeed=2.5\r\n\r\n";
  const std::string second = "\r\n[a_80_walk]\r\nspeed=3.5\r\n\r\n";
  std::string temp;
  const HeldRun run = RunHeldAtRename(
      game.path(), scratch.path(),
      [&] {
        for (const auto& [name, bytes] : SnapshotFiles(game.path())) {
          if (name.rfind(".AddAnims-", 0) == 0) temp = name;
        }
        ASSERT_NE("", temp);
        WriteFileBytes(game / "first.new", first);
        fs::rename(game / "first.new", game / temp);
        WriteFileBytes(game / "second.new", second);
        fs::rename(game / "second.new", game / "a_Anims.ini");
      },
      true);
  EXPECT_EQ(kStatusAfterRefusedWrite, run.status);
  const auto files = SnapshotFiles(game.path());
  ASSERT_NE("", temp) << run.out;
  EXPECT_EQ(first, files.at("a_Anims.ini"));
  EXPECT_EQ(second, files.count(temp) ? files.at(temp) : "<missing>");
  EXPECT_NE(std::string::npos,
            run.out.find("AnimParams file changed during the run!!! <.\\a_Anims.ini>\n"))
      << run.out;
  EXPECT_NE(std::string::npos,
            run.out.find("AddAnims: ./" + temp +
                         " holds a save of <.\\a_Anims.ini> made during its replacement, newer "
                         "than the file: do not delete it\n"))
      << run.out;
}

// A file system without the exchanging rename or the one that refuses to replace (some network
// ones), or without hard links either: the run falls back to a look and a rename, and writes as
// it does elsewhere.
TEST(HeldRunTest, WithoutTheSafeRenamesTheRunStillWrites) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  const struct {
    std::vector<std::string> injections;
    std::vector<std::pair<std::string, size_t>> refused;  // each call the run tries, how often
  } cases[] = {
      // One of the two renames for each of the nine files.
      {{"renameat2:error=EINVAL"}, {{"renameat2", 9}}},
      // And the link for each of the eight new ones.
      {{"renameat2:error=ENOSYS", "link,linkat:error=EPERM"}, {{"renameat2", 9}, {"link", 8}}},
  };
  for (const auto& c : cases) {
    const std::string injecting = StraceInjectingWords(c.injections);
    SCOPED_TRACE(injecting);
    ScopedTempDir game, scratch;
    WriteFileBytes(game / "a_Anims.ini", "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n");
    Touch(game / "actors/no_sym/a_80/a_80_run.anm");
    Touch(game / "actors/no_sym/b_50/b_50_sit.anm");
    Touch(game / "actors/sub_anim/i1_wait.anm");
    const std::string command = "cd '" + game.path() + "' && " +
                                ToolUnderStrace("-qq -o '" + scratch / "trace" + "' " + injecting) +
                                " >/dev/null";
    EXPECT_EQ(0, std::system(command.c_str()));
    const auto files = SnapshotFiles(game.path());
    EXPECT_EQ("\r\n[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n",
              files.at("a_Anims.ini"));
    EXPECT_EQ("\r\n[b_50_sit]\r\n//new anim\r\n\r\n", files.at("b_Anims.ini"));
    EXPECT_EQ(9u + 3u, files.size());
    // Else the safe renames did the work, and this tried nothing.
    const std::string trace = ReadFileBytes(scratch / "trace");
    for (const auto& [call, times] : c.refused)
      EXPECT_EQ(times, InjectedCalls(trace, call)) << call;
  }
}

}  // namespace
