// Standard output on a pipe that the reader drains while the run goes on, on one that the reader
// closes early, and on a device that refuses every write, through the real binary on Linux. On a
// pipe the run's output is written from a thread of its own: the bytes, their order against
// standard error, the files and the exit status must stay those of a run to a file.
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

using Args = std::vector<std::string>;

// Messages of about 170 KiB, more than two of standard output's 64 KiB buffers, and a diff of
// every file.
void MakeBigGame(const std::string& game) {
  for (int i = 0; i < 2000; ++i) {
    Touch(game + "/actors/no_sym/a_80/a_80_run" + std::to_string(i) + ".anm");
    Touch(game + "/actors/symmetry/b_50/b_50_walk" + std::to_string(i) + ".anm");
    Touch(game + "/actors/sub_anim/k" + std::to_string(i % 9 + 1) + "_w" + std::to_string(i) +
          ".anm");
  }
}

const Args kArgs[] = {{}, {"-l"}, {"-n", "-l", "--diff"}, {"-q"}};

std::string Shown(const Args& args) {
  std::string shown = "run";
  for (const std::string& arg : args) shown += " " + arg;
  return shown;
}

TEST(PipedOutputTest, AReadPipeGetsWhatAFileGets) {
  for (const Args& args : kArgs) {
    for (const bool merged : {false, true}) {
      SCOPED_TRACE(Shown(args) + (merged ? " 2>&1" : ""));
      ScopedTempDir toFile, toPipe;
      MakeBigGame(toFile.path());
      MakeBigGame(toPipe.path());
      RunOptions options;
      options.mergedOutput = merged;
      const ToolResult reference = RunTool(toFile.path(), args, options);
      ASSERT_EQ(0, reference.status);
      options.pipedOutput = true;
      const ToolResult result = RunTool(toPipe.path(), args, options);
      EXPECT_EQ(reference.status, result.status);
      EXPECT_EQ(reference.err, result.err);
      // Not EXPECT_EQ: a failure would print thousands of lines.
      EXPECT_EQ(reference.rawOut.size(), result.rawOut.size());
      EXPECT_TRUE(reference.rawOut == result.rawOut);
      EXPECT_TRUE(SnapshotFiles(toPipe.path()) == SnapshotFiles(toFile.path()));
    }
  }
}

// `AddAnims | head -c N`: the writes after the reader left fail (EPIPE, the signal ignored), and
// the run goes on as if its output had been read.
TEST(PipedOutputTest, AReaderThatGoesAwayChangesNothingTheRunDoes) {
  for (const Args& args : {Args{}, Args{"-n", "--diff"}}) {
    for (const long long taken : {1LL, 100LL, 70000LL}) {
      SCOPED_TRACE(Shown(args) + " | head -c " + std::to_string(taken));
      ScopedTempDir toFile, toPipe;
      MakeBigGame(toFile.path());
      MakeBigGame(toPipe.path());
      const ToolResult reference = RunTool(toFile.path(), args);
      ASSERT_EQ(0, reference.status);
      // A whole buffer or more is still to come when the reader leaves.
      ASSERT_LT(taken + (1 << 16), static_cast<long long>(reference.rawOut.size()));
      RunOptions options;
      options.pipedOutput = true;
      options.readBeforeClosing = taken;
      const ToolResult result = RunTool(toPipe.path(), args, options);
      EXPECT_EQ(0, result.status);
      EXPECT_EQ(reference.err, result.err);
      EXPECT_EQ(reference.rawOut.substr(0, static_cast<size_t>(taken)), result.rawOut);
      EXPECT_TRUE(SnapshotFiles(toPipe.path()) == SnapshotFiles(toFile.path()));
    }
  }
}

// Every write of standard output fails (ENOSPC): what the run says is lost, what it does is not.
TEST(PipedOutputTest, AnOutputThatRefusesEveryWriteChangesNothingTheRunDoes) {
  for (const Args& args : {Args{}, Args{"-l"}}) {
    SCOPED_TRACE(Shown(args));
    ScopedTempDir toFile, toFull;
    MakeBigGame(toFile.path());
    MakeBigGame(toFull.path());
    const ToolResult reference = RunTool(toFile.path(), args);
    ASSERT_EQ(0, reference.status);
    RunOptions options;
    options.fullOutput = true;
    const ToolResult result = RunTool(toFull.path(), args, options);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(reference.err, result.err);
    EXPECT_EQ("", result.rawOut);
    EXPECT_TRUE(SnapshotFiles(toFull.path()) == SnapshotFiles(toFile.path()));
  }
}

}  // namespace
