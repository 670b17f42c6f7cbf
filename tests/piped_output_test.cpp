// Standard output on a pipe that the reader drains while the run goes on, on one that the reader
// closes early, and on a device that refuses every write, through the real binary on Linux: the
// bytes, their order against standard error, the files and the exit status must stay those of a
// run to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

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

const Args kArgs[] = {{}, {"-l"}, {"-n", "--diff"}, {"-q"}};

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
// the run goes on as if its output had been read; a diff that was cut then fails the run.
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
      const bool diff = !args.empty();
      EXPECT_EQ(diff ? 255 : 0, result.status);
      EXPECT_EQ(
          reference.err + (diff ? "AddAnims: write error on standard output: Broken pipe\n" : ""),
          result.err);
      EXPECT_EQ(reference.rawOut.substr(0, static_cast<size_t>(taken)), result.rawOut);
      EXPECT_TRUE(SnapshotFiles(toPipe.path()) == SnapshotFiles(toFile.path()));
    }
  }
}

// A run whose standard output fails: argument lists, and whether standard output is their
// product.
struct OutputCase {
  Args args;
  bool product;
};

// What the run does is not lost with its output: the same files as a run to a file. Where
// standard output is the product (a list, a diff, the help, the version), the run still does all
// of its work, then says why on standard error (failed) and fails.
void ExpectOnlyTheProductFails(const std::vector<OutputCase>& cases, const RunOptions& options,
                               const std::string& failed) {
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    ScopedTempDir toFile, toFailing;
    MakeBigGame(toFile.path());
    MakeBigGame(toFailing.path());
    const ToolResult reference = RunTool(toFile.path(), c.args);
    ASSERT_EQ(0, reference.status);
    const ToolResult result = RunTool(toFailing.path(), c.args, options);
    EXPECT_EQ(c.product ? 255 : 0, result.status);
    EXPECT_EQ(reference.err + (c.product ? failed : ""), result.err);
    if (options.fullOutput) {
      EXPECT_EQ("", result.rawOut);
    }
    EXPECT_TRUE(SnapshotFiles(toFailing.path()) == SnapshotFiles(toFile.path()));
  }
}

// Every write of standard output fails (ENOSPC).
TEST(PipedOutputTest, AnOutputThatRefusesEveryWriteChangesNothingTheRunDoes) {
  RunOptions options;
  options.fullOutput = true;
  ExpectOnlyTheProductFails({{{}, false},
                             {{"-q"}, false},
                             {{"-l"}, true},
                             {{"-n", "-l"}, true},
                             {{"--diff"}, true},
                             {{"--help"}, true},
                             {{"--version"}, true}},
                            options,
                            "AddAnims: write error on standard output: No space left on device\n");
}

// A reader that closes the pipe at once: the same, with the system's reason for it.
TEST(PipedOutputTest, AClosedPipeFailsTheRunsWhoseProductItIs) {
  RunOptions options;
  options.closedOutput = true;
  ExpectOnlyTheProductFails(
      {{{}, false}, {{"-n"}, false}, {{"-l"}, true}, {{"--diff"}, true}, {{"--help"}, true}},
      options, "AddAnims: write error on standard output: Broken pipe\n");
}

// A diff cut by the file size limit in its first header fails the run instead of passing for whole
// (standard error is a file under the same limit, so the reason cannot be read back here).
TEST(PipedOutputTest, ADiffCutByTheFileSizeLimitFailsTheRun) {
  ScopedTempDir game;
  MakeBigGame(game.path());
  const Files before = SnapshotFiles(game.path());
  RunOptions options;
  options.fileSizeLimit = 3;
  const ToolResult result = RunTool(game.path(), {"--diff"}, options);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ("---", result.rawOut);
  EXPECT_TRUE(before == SnapshotFiles(game.path()));
}

// From a trace of `strace -f -e trace=write,rename,renameat2`: the bytes on standard output whose
// write had ended before each rename began, in the order of the renames. A write that strace
// delayed ends its line with "(DELAYED)".
std::vector<long long> OutputBeforeEachRename(const std::string& trace) {
  static const std::regex written(R"(^\d+ +write\(1, .*\) += (\d+))");
  static const std::regex started(R"(^(\d+) +write\(1, .*<unfinished \.\.\.>$)");
  static const std::regex resumed(R"(^(\d+) +<\.\.\. write resumed>.*\) += (\d+))");
  static const std::regex renamed(R"(^\d+ +rename(at2)?\()");
  std::vector<long long> before;
  std::map<std::string, bool> writingOut;  // by thread: its unfinished write is to fd 1
  long long bytes = 0;
  std::istringstream lines(trace);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, m, written)) {
      bytes += std::stoll(m[1]);
    } else if (std::regex_search(line, m, started)) {
      writingOut[m[1]] = true;
    } else if (std::regex_search(line, m, resumed)) {
      if (writingOut[m[1]]) bytes += std::stoll(m[2]);
      writingOut[m[1]] = false;
    } else if (std::regex_search(line, renamed)) {
      before.push_back(bytes);
    } else if (line.find("write(") != std::string::npos) {
      // Another descriptor's unfinished write: its resumption must not count.
      writingOut[line.substr(0, line.find(' '))] = false;
    }
  }
  return before;
}

// What the run said before it replaced a file is on the pipe before the rename, as it was when
// each message was written at once: everything of the scan before the first file, everything but
// the last line before the idle file.
TEST(PipedOutputTest, WhatTheRunSaidIsOnThePipeBeforeAFileIsReplaced) {
  if (!StraceWorks()) GTEST_SKIP() << "no strace here";
  ScopedTempDir toFile, toPipe, scratch;
  MakeBigGame(toFile.path());
  MakeBigGame(toPipe.path());
  const ToolResult reference = RunTool(toFile.path());
  ASSERT_EQ(0, reference.status);
  const std::string& said = reference.rawOut;
  const size_t idle = said.find("\n\nAdding idle anims\n");
  const size_t end = said.rfind("\nEnd.\n");
  ASSERT_NE(std::string::npos, idle);
  ASSERT_LT(size_t{1} << 16, idle);  // a full buffer went out before
  const std::string exe = std::getenv("ADDANIMS_EXE");
  const std::string trace = scratch / "trace";
  const std::string out = scratch / "out";
  // LeakSanitizer cannot work under ptrace; a sanitized build leaves leaks to its other runs.
  const std::string command =
      "cd '" + toPipe.path() + "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -s 0 -o '" + trace +
      "' -e trace=write,rename,renameat2 -e signal=none '" + exe + "' | cat >'" + out + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_TRUE(said == ReadFileBytes(out));
  const std::vector<long long> before = OutputBeforeEachRename(ReadFileBytes(trace));
  ASSERT_EQ(size_t{9}, before.size()) << ReadFileBytes(trace).substr(0, 2000);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(static_cast<long long>(idle), before[i]) << i;
  EXPECT_EQ(static_cast<long long>(end), before[8]);
}

}  // namespace
