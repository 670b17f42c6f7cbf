// The tool in a build pipeline, through the real binary: a closed output, --check on the idle
// ordering's own churn, --diff applied with patch, and -q and -l.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

// Enough anims of one type that the diff of their file passes standard output's 64 KiB buffer.
void MakeLongDiffGame(const std::string& game) {
  for (int i = 0; i < 2000; ++i)
    Touch(game + "/actors/no_sym/a_80/a_80_run" + std::to_string(i) + ".anm");
  Touch(game + "/actors/sub_anim/k1_wave.anm");
}

// An output that takes nothing writes the same files as a run to a file: a closed one, with
// messages that fill any pipe buffer long before the first write, and the null device, a
// character device on Windows like a console.
TEST(PipelineTest, AnOutputThatTakesNothingChangesNothingTheRunDoes) {
  const struct {
    const char* name;
    bool RunOptions::*output;
    void (*make)(const std::string&);
  } cases[] = {
      {"closed", &RunOptions::closedOutput, MakeBigGame},
      {"the null device", &RunOptions::nullOutput, MakeLongDiffGame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir normal, other;
    c.make(normal.path());
    c.make(other.path());
    ASSERT_EQ(0, RunTool(normal.path()).status);
    RunOptions options;
    options.*c.output = true;
    const ToolResult result = RunTool(other.path(), {}, options);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    // Not EXPECT_EQ: a failure would print thousands of files.
    EXPECT_TRUE(SnapshotFiles(other.path()) == SnapshotFiles(normal.path()));
  }
}

// With both streams on one file (2>&1) the lines come in the order the run says them: the
// notice of each file that a dry run would change, then that file's diff; a real run's list
// after its messages.
TEST(PipelineTest, BothStreamsOnOneFileKeepTheirOrder) {
  for (const Args& args : {Args{"-l"}, Args{"-n", "--diff"}}) {
    SCOPED_TRACE(args[0]);
    ScopedTempDir apart, merged;
    MakeLongDiffGame(apart.path());
    MakeLongDiffGame(merged.path());
    const ToolResult reference = RunTool(apart.path(), args);
    ASSERT_EQ(0, reference.status);
    ASSERT_NE("", reference.out);
    RunOptions options;
    options.mergedOutput = true;
    const ToolResult result = RunTool(merged.path(), args, options);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(reference.err.size() + reference.out.size(), result.out.size());
    if (args[0] == "-l") {
      // Not EXPECT_EQ: a failure would print thousands of lines.
      EXPECT_TRUE(reference.err + reference.out == result.out);
      continue;
    }
    int notices = 0;
    for (size_t at = result.out.find("Would change <"); at != std::string::npos;
         at = result.out.find("Would change <", at + 1)) {
      ++notices;
      const size_t next = result.out.find('\n', at) + 1;
      EXPECT_EQ("--- ", result.out.substr(next, 4)) << result.out.substr(at, 200);
    }
    EXPECT_EQ(9, notices);
  }
}

// Idle ids of equal key (i1_look, i01_look) and one with capitals, as a new user's tree has them.
void MakeIdleGame(const std::string& game) {
  Touch(game + "/actors/sub_anim/i1_look.anm");
  Touch(game + "/actors/sub_anim/i01_look.anm");
  Touch(game + "/actors/sub_anim/K3_Wave.anm");
}

TEST(PipelineTest, CheckSettlesAfterARealRun) {
  ScopedTempDir game;
  MakeIdleGame(game.path());
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunTool(game.path()).status, 0);
    const ToolResult check = RunTool(game.path(), {"--check"});
    EXPECT_EQ(0, check.status) << check.out;
    EXPECT_EQ(std::string::npos, check.out.find("Would change")) << check.out;
  }
  // The churn still shows, as what it is; the real run still writes it.
  const ToolResult check = RunTool(game.path(), {"--check"});
  EXPECT_NE(std::string::npos,
            check.out.find("\nEnd.\nWould only reorder or lower-case ids in <.\\IdlAnims.ini>\n"
                           "Dry run: no file was written.\n"))
      << check.out;
  Touch(game / "actors/no_sym/a_80/a_80_jump.anm");
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
  // Anything else in an idle file counts as a change.
  ASSERT_EQ(RunTool(game.path()).status, 0);
  const std::string idle = testing_support::ReadFileBytes(game / "IdlAnims.ini");
  WriteFileBytes(game / "IdlAnims.ini", idle + "stray\r\n");
  EXPECT_EQ(RunTool(game.path(), {"--check"}).status, 1);
}

// An artist's hand in the tree: the idle file moved by the configuration, a block with its own
// lines and capitals, stray lines, a later duplicate, a comment below the blocks, a last line
// without its line feed, and idle ids that the ordering swaps and lowers.
void MakeEditedGame(const std::string& game) {
  WriteFileBytes(game + "/AddAnims.cfg", "[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n");
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/no_sym/a_80/a_80_walk.anm");
  Touch(game + "/actors/symmetry/b_50/b_50_lean.anm");
  MakeIdleGame(game);
  WriteFileBytes(game + "/a_Anims.ini",
                 "//top\r\nstray line\r\n[a_80_walk]\r\nSpeed=2\r\n\r\n"
                 "[a_80_walk]\r\nspeed=3\r\n\r\n//bottom\r\n[a_80_old]\r\nx=1");
  WriteFileBytes(game + "/anims/IdlAnims.ini",
                 "\r\n[i1_look]\r\n//new anim\r\n\r\n[i01_look]\r\n//new anim\r\n\r\n"
                 "[K3_Wave]\r\n//new anim\r\n\r\n");
  WriteFileBytes(game + "/bs_Anims.ini", "\r\n[b_50_lean]\r\n//new anim\r\nsymmetric=true\r\n\r\n");
}

// The diff turns the tree into what the real run writes, from where the tool was started.
TEST(PipelineTest, DiffAppliedWithPatchGivesTheRealRunsFiles) {
  if (!PatchWorks()) GTEST_SKIP() << "no patch here";
  struct Case {
    Args args;
    std::string from;  // where the tool starts, below the root
    std::string game;  // where the game is
    bool check;
  } cases[] = {
      {{"--diff"}, "game", "game", false},
      {{"--diff", "--check"}, "game", "game", true},
      {{"-C", "outer/game", "--diff"}, "", "outer/game", false},
      {{"-Couter", "--diff", "-C", "./game/../game"}, "", "outer/game", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    ScopedTempDir real, dry;
    MakeEditedGame(real / c.game);
    MakeEditedGame(dry / c.game);
    const std::string start = dry / c.from;
    const ToolResult reference = RunTool(real / c.game);
    const ToolResult dryRun = RunTool(dry / c.game, {"-n"});
    ASSERT_EQ(0, reference.status);
    const Files before = SnapshotFiles(dry.path());
    const ToolResult result = RunTool(start, c.args);
    EXPECT_EQ(c.check ? 1 : 0, result.status);
    // Every message of the run on standard error, the diff alone on standard output.
    EXPECT_EQ(dryRun.out, result.err);
    EXPECT_EQ(0u, result.out.rfind("--- a/", 0)) << result.out;
    EXPECT_NE(std::string::npos,
              result.out.find("--- /dev/null\n+++ b/" + (c.game == "game" ? "" : c.game + "/") +
                              "c_Anims.ini\n"))
        << result.out;
    EXPECT_NE(std::string::npos, result.out.find("\n\\ No newline at end of file\n"));
    EXPECT_EQ(before, SnapshotFiles(dry.path()));
    ASSERT_TRUE(ApplyPatch(start, result.rawOut)) << result.out;
    EXPECT_EQ(SnapshotFiles(dry.path()), SnapshotFiles(real.path()));
  }
}

// What -q leaves of a run's output: the text without the run's frame, its closing line, the
// notices of added anims and new files (two lines each) and the idle file that would only be
// reordered.
std::string WithoutNotices(const std::string& text) {
  std::string out;
  bool skipNext = false;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at + 1);
    at = end + 1;
    if (skipNext) {
      skipNext = false;
      continue;
    }
    if (line.rfind("AnimParams file does not exist!!!", 0) == 0) {
      skipNext = true;
      continue;
    }
    if (line.rfind("AnimId <", 0) == 0 || line.rfind("Would only reorder", 0) == 0) continue;
    if (line == "Adding standard anims\n" || line == "\n" || line == "Adding idle anims\n" ||
        line == "End.\n" || line == "Dry run: no file was written.\n")
      continue;
    out += line;
  }
  return out;
}

TEST(PipelineTest, QuietAndList) {
  struct Case {
    Args args;
    bool quiet;  // standard output (or error, with -l) as the run's without its notices
    std::string list;
    int status;
  } cases[] = {
      {{"-q"}, true, "", 0},
      {{"--quiet", "-n"}, true, "", 0},
      {{"-l"},
       false,
       "a_Anims.ini\nb_Anims.ini\nc_Anims.ini\nd_Anims.ini\nas_Anims.ini\n"
       "cs_Anims.ini\nds_Anims.ini\nanims/IdlAnims.ini\n",
       0},
      {{"-nql"},
       true,
       "a_Anims.ini\nb_Anims.ini\nc_Anims.ini\nd_Anims.ini\nas_Anims.ini\n"
       "cs_Anims.ini\nds_Anims.ini\nanims/IdlAnims.ini\n",
       0},
      {{"--list", "--check"},
       false,
       "a_Anims.ini\nb_Anims.ini\nc_Anims.ini\nd_Anims.ini\n"
       "as_Anims.ini\ncs_Anims.ini\nds_Anims.ini\nanims/IdlAnims.ini\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ScopedTempDir game;
    MakeEditedGame(game.path());
    const bool dry = c.args[0] != "-q" && c.args[0] != "-l";
    const ToolResult reference = RunTool(game.path(), dry ? Args{"-n"} : Args{});
    ScopedTempDir other;
    MakeEditedGame(other.path());
    const ToolResult result = RunTool(other.path(), c.args);
    EXPECT_EQ(c.status, result.status);
    const bool listing = !c.list.empty();
    std::string list = c.list;
#ifdef _WIN32
    for (char& ch : list) {
      if (ch == '/') ch = '\\';
    }
#endif
    EXPECT_EQ(listing ? result.out : result.err, listing ? list : "");
    EXPECT_EQ(listing ? result.err : result.out,
              c.quiet ? WithoutNotices(reference.out) : reference.out);
    EXPECT_TRUE(SnapshotFiles(other.path()) == SnapshotFiles(game.path()) || !dry);
  }
}

}  // namespace
