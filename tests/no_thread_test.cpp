// The real binary where no thread can be started, on Linux: strace fails every clone with EAGAIN,
// as a system at its limit of threads does. The run then lists each directory itself when it
// needs it, and prints and writes exactly what a run with threads does, to a file and to a pipe
// alike, and so does a run made sequential by ADDANIMS_SEQUENTIAL=1.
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

// Sets an environment variable (unset with nullptr) for the runs in its scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* variable, const char* value) : name(variable) {
    const char* old = std::getenv(variable);
    had = old != nullptr;
    if (had) previous = old;
    Set(value);
  }
  ~ScopedEnvironment() { Set(had ? previous.c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  const char* name;
  bool had;
  std::string previous;
};

TEST(NoThreadTest, ARunWithoutThreadsIsTheSame) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  ScopedTempDir scratch;
  const std::string trace = scratch / "trace";
  // LeakSanitizer needs a thread of its own, and cannot work under ptrace anyway.
  const std::string wrapper = scratch / "no_threads";
  WriteFileBytes(wrapper,
                 "#!/bin/sh\nASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                 "exec strace -f -o '" +
                     trace + "' -e trace=clone,clone3 -e inject=clone,clone3:error=EAGAIN '" +
                     std::filesystem::absolute(std::getenv("ADDANIMS_EXE")).string() +
                     "' \"$@\"\n");
  ASSERT_EQ(0, chmod(wrapper.c_str(), 0755));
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
        const ScopedEnvironment noThreads("ADDANIMS_EXE", wrapper.c_str());
        result = RunTool(threadless.path(), args, output);
      }
      {
        const ScopedEnvironment oneThread("ADDANIMS_SEQUENTIAL", "1");
        inTurn = RunTool(sequential.path(), args, output);
      }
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

}  // namespace
