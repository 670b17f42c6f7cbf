// Runs that meet the limits and the rules of a Linux system: an address-space limit, a sticky
// directory, a working directory longer than a path may be. Each gets its message and its exit
// status, and every file holds its old bytes or its new ones.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::RunOptions;
using testing_support::RunTool;
using testing_support::ScopedTempDir;
using testing_support::ToolResult;
using testing_support::Touch;
using testing_support::WriteFileBytes;

TEST(IntegrityTest, OutOfMemoryIsReportedAndKeepsTheFiles) {
  ScopedTempDir dir;
  Touch(dir / "actors/sub_anim/i1_x.anm");
  RunOptions options;
  // The tool's own start needs well under 10 MB of address space here; reading, ordering and
  // writing an 11 MB file needs far more than 40.
  options.memoryLimit = 40ll << 20;
  if (RunTool(dir.path(), {"-n"}, options).status != 0)
    GTEST_SKIP() << "the tool needs more address space to start (a sanitized build)";
  std::string big;
  for (int i = 0; i < 400000; ++i) {
    char block[32];
    std::snprintf(block, sizeof block, "[a_80_%07d]\r\nspeed=1\r\n\r\n", i);
    big += block;
  }
  WriteFileBytes(dir / "a_Anims.ini", big);
  Touch(dir / "actors/no_sym/a_80/a_80_new.anm");
  const ToolResult result = RunTool(dir.path(), {}, options);
  EXPECT_EQ("AddAnims: out of memory\n", result.err);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(big, ReadFileBytes(dir / "a_Anims.ini"));
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".AddAnims-"));
}

}  // namespace
