// A run's system calls do not grow with the depth of the directory it runs in: strace counts the
// calls that take or give a path (deterministic, not a timing) in the same game at two depths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The calls that resolve, look at or list a name, by name, counted from strace's trace of a run of
// args in dir. A sanitizer's runtime reads /proc/self and makes its own file in /tmp, and the C
// library's allocator reads /sys and /proc/sys when threads meet in it, as often as the threads'
// timing has it, which varies from run to run and with no depth: those calls are not counted.
std::map<std::string, long> PathCalls(const std::string& dir, const std::string& args) {
  const ScopedTempDir elsewhere;
  const std::string trace = elsewhere / "trace";
  const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
  const char* const names[] = {"readlink", "readlinkat", "newfstatat", "stat", "lstat",
                               "statx",    "getcwd",     "openat",     "open", "getdents64",
                               "access",   "faccessat",  "faccessat2", "chdir"};
  std::string traced;
  for (const char* name : names) traced += (traced.empty() ? "" : ",") + std::string(name);
  const std::string command = "cd '" + dir + "' && ASAN_OPTIONS='" + AsanOptionsUnderTrace() +
                              "' strace -f -qq -o '" + trace + "' -e trace=" + traced + " '" + exe +
                              "' " + args + " >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(command.c_str())) << command;
  std::map<std::string, long> calls;
  std::istringstream lines(ReadFileBytes(trace));
  for (std::string line; std::getline(lines, line);) {
    // "PID name(arguments) = result", or its second half "PID <... name resumed>...".
    const size_t open = line.find('(');
    const size_t start = line.find_first_not_of(' ', line.find(' '));
    if (open == std::string::npos || start == std::string::npos || start > open) continue;
    if (line.find("\"/proc/self/") != std::string::npos ||
        line.find("\"/proc/sys/") != std::string::npos ||
        line.find("\"/sys/") != std::string::npos || line.find("\"/tmp/tsan.") != std::string::npos)
      continue;
    const std::string name = line.substr(start, open - start);
    for (const char* path : names) {
      if (name == path) ++calls[name];
    }
  }
  return calls;
}

TEST(SyscallDepthTest, PathCallsDoNotGrowWithTheWorkingDirectorysDepth) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  const ScopedTempDir root;
  std::string deep = root / "deep";
  for (int level = 0; level < 60; ++level) deep += "/d";
  for (const char* args : {"", "-n", "--diff", "-l"}) {
    SCOPED_TRACE(std::string("args: ") + args);
    std::map<std::string, long> calls[2];
    int at = 0;
    for (const std::string& base : {root / "shallow", deep}) {
      // Each run starts from the same game; one source directory through a symlink.
      fs::remove_all(base);
      MakeDirs(base + "/linked/a_80");
      Touch(base + "/linked/a_80/a_80_walk.anm");
      MakeDirs(base + "/game/actors/no_sym");
      fs::create_directory_symlink("../../../linked/a_80", base + "/game/actors/no_sym/a_80");
      Touch(base + "/game/actors/no_sym/b_50/b_50_sit.anm");
      Touch(base + "/game/actors/sub_anim/i1_look.anm");
      calls[at++] = PathCalls(base + "/game", args);
    }
    EXPECT_FALSE(calls[0].empty());
    EXPECT_EQ(calls[0], calls[1]);
  }
}

}  // namespace
