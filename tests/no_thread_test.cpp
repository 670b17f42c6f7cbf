// The real binary where no thread can be started, on Linux: strace fails every clone with EAGAIN,
// as a system at its limit of threads does. The run then lists each directory itself when it
// needs it, and prints and writes exactly what a run with threads does, to a file, a pipe and a
// terminal alike, and so does a run made sequential by ADDANIMS_SEQUENTIAL=1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

// A game: anims in several directories, one already in its file, one file missing, and enough
// idle anims that the run says more than one 64 KiB buffer of standard output holds.
void MakeGame(const ScopedTempDir& game) {
  WriteFileBytes(game / "a_Anims.ini", "\r\n[a_80_walk]\r\nspeed=1.7\r\n\r\n");
  WriteFileBytes(game / "IdlAnims.ini", "\r\n");
  for (const char* anim : {"actors/no_sym/a_80/a_80_walk.anm", "actors/no_sym/a_80/a_80_run.anm",
                           "actors/no_sym/d_stand/d_x.anm", "actors/symmetry/b_50/b_y.anm",
                           "actors/symmetry/b_50/b_ys.anm", "actors/sub_anim/i1_wait.anm"})
    Touch(game / anim);
  for (int i = 0; i < 3000; ++i)
    Touch(game / ("actors/sub_anim/i2_idle_" + std::to_string(i) + ".anm"));
}

// Restores ADDANIMS_EXE on every way out.
class ToolOverride {
 public:
  explicit ToolOverride(const std::string& exe) : previous(std::getenv("ADDANIMS_EXE")) {
    setenv("ADDANIMS_EXE", exe.c_str(), 1);
  }
  ~ToolOverride() { setenv("ADDANIMS_EXE", previous.c_str(), 1); }

 private:
  std::string previous;
};

// The command that runs the tool with every clone refused, its trace in trace. LeakSanitizer needs
// a thread of its own, and cannot work under ptrace anyway.
std::string WithoutThreads(const std::string& trace) {
  return ToolUnderStrace("-o '" + trace + "' " +
                         StraceInjectingWords({"clone,clone3:error=EAGAIN"}));
}

// A script at path that runs command with the script's arguments.
void MakeWrapper(const std::string& path, const std::string& command) {
  WriteFileBytes(path, "#!/bin/sh\nexec " + command + "\n");
  ASSERT_EQ(0, chmod(path.c_str(), 0755));
}

TEST(NoThreadTest, ARunWithoutThreadsIsTheSame) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir scratch;
  const std::string trace = scratch / "trace";
  const std::string wrapper = scratch / "no_threads";
  MakeWrapper(wrapper, WithoutThreads(trace) + " \"$@\"");
  const std::vector<std::vector<std::string>> argLists = {
      {}, {"-n"}, {"--diff"}, {"--prune", "-l"}};
  for (const std::vector<std::string>& args : argLists) {
    for (const bool piped : {false, true}) {
      SCOPED_TRACE((args.empty() ? std::string("(no arguments)") : args[0]) +
                   (piped ? " to a pipe" : " to a file"));
      RunOptions output;
      output.pipedOutput = piped;
      ScopedTempDir threaded, threadless, sequential;
      MakeGame(threaded);
      MakeGame(threadless);
      MakeGame(sequential);
      const ToolResult expected = RunTool(threaded.path(), args, output);
      // More than a buffer of standard output, or with -l of standard error.
      ASSERT_LT(size_t{1} << 16, expected.rawOut.size() + expected.err.size());
      ToolResult result, inTurn;
      {
        const ToolOverride noThreads(wrapper);
        result = RunTool(threadless.path(), args, output);
      }
      RunOptions oneThread = output;
      oneThread.sequential = true;
      inTurn = RunTool(sequential.path(), args, oneThread);
      for (const ToolResult* other : {&result, &inTurn}) {
        EXPECT_TRUE(expected.rawOut == other->rawOut);  // no diff of 120 KiB
        EXPECT_EQ(expected.err, other->err);
        EXPECT_EQ(expected.status, other->status);
      }
      EXPECT_TRUE(SnapshotFiles(threaded.path()) == SnapshotFiles(threadless.path()));
      EXPECT_TRUE(SnapshotFiles(threaded.path()) == SnapshotFiles(sequential.path()));
      // Else the run started no thread, and this compared nothing new.
      EXPECT_NE(std::string::npos, ReadFileBytes(trace).find("(INJECTED)"));
    }
  }
}

// Standard output and error on a terminal (a pseudo-terminal of script's): the terminal shows what
// a file given both streams gets.
TEST(NoThreadTest, OnATerminalARunWithoutThreadsIsTheSame) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script here";
  ScopedTempDir scratch;
  const std::string trace = scratch / "trace";
  const std::string inner = scratch / "no_threads", wrapper = scratch / "on_a_terminal";
  MakeWrapper(inner, WithoutThreads(trace) + " \"$@\"");
  // The arguments here are single words.
  MakeWrapper(wrapper, "script -qec \"'" + inner + "' $*\" /dev/null");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"-n"}, {"--diff"}}) {
    SCOPED_TRACE(args.empty() ? std::string("(no arguments)") : args[0]);
    ScopedTempDir threaded, threadless;
    MakeGame(threaded);
    MakeGame(threadless);
    RunOptions bothToOneFile;
    bothToOneFile.mergedOutput = true;
    const ToolResult expected = RunTool(threaded.path(), args, bothToOneFile);
    ASSERT_LT(size_t{1} << 16, expected.rawOut.size());
    ToolResult result;
    {
      const ToolOverride onATerminal(wrapper);
      result = RunTool(threadless.path(), args);
    }
    // The terminal puts a CR before each LF, and changes nothing else.
    std::string shown;
    for (const char c : expected.rawOut)
      shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(shown == result.rawOut) << result.out.substr(0, 300);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(expected.status, result.status);
    EXPECT_TRUE(SnapshotFiles(threaded.path()) == SnapshotFiles(threadless.path()));
    EXPECT_NE(std::string::npos, ReadFileBytes(trace).find("(INJECTED)"));
  }
}

}  // namespace
