// The tool in a build pipeline, through the real binary: a closed output, --check on the idle
// ordering's own churn, --diff applied with patch, and -q and -l.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using testing_support::RunOptions;
using testing_support::RunTool;
using testing_support::ScopedTempDir;
using testing_support::SnapshotFiles;
using testing_support::ToolResult;
using testing_support::Touch;
using testing_support::WriteFileBytes;

using Args = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Enough anims that the run's messages fill any pipe buffer long before the first write.
void MakeBigGame(const std::string& game) {
  for (int i = 0; i < 3000; ++i) {
    Touch(game + "/actors/no_sym/a_80/a_80_run" + std::to_string(i) + ".anm");
    Touch(game + "/actors/sub_anim/k" + std::to_string(i % 9 + 1) + "_w" + std::to_string(i) +
          ".anm");
  }
}

TEST(Pipeline, AClosedOutputChangesNothingTheRunDoes) {
  ScopedTempDir normal, closed;
  MakeBigGame(normal.path());
  MakeBigGame(closed.path());
  const ToolResult reference = RunTool(normal.path());
  ASSERT_EQ(reference.status, 0);
  RunOptions options;
  options.closedOutput = true;
  const ToolResult result = RunTool(closed.path(), {}, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // Not EXPECT_EQ: a failure would print thousands of files.
  EXPECT_TRUE(SnapshotFiles(closed.path()) == SnapshotFiles(normal.path()));
}

}  // namespace

namespace {

// Idle ids of equal key (i1_look, i01_look) and one with capitals, as a new user's tree has them.
void MakeIdleGame(const std::string& game) {
  Touch(game + "/actors/sub_anim/i1_look.anm");
  Touch(game + "/actors/sub_anim/i01_look.anm");
  Touch(game + "/actors/sub_anim/K3_Wave.anm");
}

TEST(Pipeline, CheckSettlesAfterARealRun) {
  ScopedTempDir game;
  MakeIdleGame(game.path());
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunTool(game.path()).status, 0);
    const ToolResult check = RunTool(game.path(), {"--check"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out.find("Would change"), std::string::npos) << check.out;
  }
  // The churn still shows, as what it is; the real run still writes it.
  const ToolResult check = RunTool(game.path(), {"--check"});
  EXPECT_NE(check.out.find("\nEnd.\nWould only reorder or lower-case ids in <.\\IdlAnims.ini>\n"
                           "Dry run: no file was written.\n"),
            std::string::npos)
      << check.out;
  Touch(game / "actors/no_sym/a_80/a_80_jump.anm");
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
  // Anything else in an idle file counts as before.
  ASSERT_EQ(RunTool(game.path()).status, 0);
  const std::string idle = testing_support::ReadFileBytes(game / "IdlAnims.ini");
  WriteFileBytes(game / "IdlAnims.ini", idle + "stray\r\n");
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
}

}  // namespace
