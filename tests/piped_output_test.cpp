// Standard output on a pipe that the reader drains while the run goes on, on one that the reader
// closes early, and on a device that refuses every write, through the real binary on Linux: the
// bytes, their order against standard error, the files and the exit status must stay those of a
// run to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const Args kArgs[] = {{}, {"-l"}, {"-n", "--diff"}, {"-q"}};

std::string Shown(const Args& args) {
  std::string shown = "run";
  for (const std::string& arg : args) shown += " " + arg;
  return shown;
}

// A run whose standard output fails: argument lists, and whether standard output is their
// product.
struct OutputCase {
  Args args;
  bool product;
};

// The two big trees, and each run to a file on the one, made once for the suite: building the
// trees is most of these tests' time. A run writes only in the game's folder, never under
// actors/, so removing what is beside actors/ gives the tree back.
class PipedOutputTest : public testing::Test {
 protected:
  // The run to a file with args, and the files it left.
  struct Reference {
    ToolResult result;
    Files files;
  };

  static void SetUpTestSuite() {
    toFile = new ScopedTempDir;
    other = new ScopedTempDir;
    MakeBigGame(toFile->path());
    MakeBigGame(other->path());
    references = new std::map<std::string, Reference>;
  }
  static void TearDownTestSuite() {
    delete references;
    delete other;
    delete toFile;
  }

  // The second tree, as MakeBigGame left it, for the run under test.
  static std::string Fresh() {
    Clean(other->path());
    return other->path();
  }

  static const Reference& ReferenceRun(const Args& args, bool merged = false) {
    const std::string key = Shown(args) + (merged ? " 2>&1" : "");
    const auto found = references->find(key);
    if (found != references->end()) return found->second;
    Clean(toFile->path());
    RunOptions options;
    options.mergedOutput = merged;
    Reference reference;
    reference.result = RunTool(toFile->path(), args, options);
    reference.files = SnapshotFiles(toFile->path());
    return references->emplace(key, std::move(reference)).first->second;
  }

  // What the run does is not lost with its output: the same files as a run to a file. Where
  // standard output is the product (a list, a diff, the help, the version), the run still does all
  // of its work, then says why on standard error (failed) and fails.
  static void ExpectOnlyTheProductFails(const std::vector<OutputCase>& cases,
                                        const RunOptions& options, const std::string& failed) {
    for (const OutputCase& c : cases) {
      SCOPED_TRACE(Shown(c.args));
      const Reference& reference = ReferenceRun(c.args);
      ASSERT_EQ(0, reference.result.status);
      const std::string toFailing = Fresh();
      const ToolResult result = RunTool(toFailing, c.args, options);
      EXPECT_EQ(c.product ? 255 : 0, result.status);
      EXPECT_EQ(reference.result.err + (c.product ? failed : ""), result.err);
      if (options.fullOutput) {
        EXPECT_EQ("", result.rawOut);
      }
      EXPECT_TRUE(SnapshotFiles(toFailing) == reference.files);
    }
  }

 private:
  static void Clean(const std::string& game) {
    for (const auto& entry : fs::directory_iterator(game)) {
      if (entry.path().filename() != "actors") fs::remove_all(entry.path());
    }
  }

  static ScopedTempDir* toFile;
  static ScopedTempDir* other;
  static std::map<std::string, Reference>* references;
};

ScopedTempDir* PipedOutputTest::toFile = nullptr;
ScopedTempDir* PipedOutputTest::other = nullptr;
std::map<std::string, PipedOutputTest::Reference>* PipedOutputTest::references = nullptr;

TEST_F(PipedOutputTest, AReadPipeGetsWhatAFileGets) {
  for (const Args& args : kArgs) {
    for (const bool merged : {false, true}) {
      SCOPED_TRACE(Shown(args) + (merged ? " 2>&1" : ""));
      const Reference& reference = ReferenceRun(args, merged);
      ASSERT_EQ(0, reference.result.status);
      RunOptions options;
      options.mergedOutput = merged;
      options.pipedOutput = true;
      const std::string toPipe = Fresh();
      const ToolResult result = RunTool(toPipe, args, options);
      EXPECT_EQ(reference.result.status, result.status);
      EXPECT_EQ(reference.result.err, result.err);
      // Not EXPECT_EQ: a failure would print thousands of lines.
      EXPECT_EQ(reference.result.rawOut.size(), result.rawOut.size());
      EXPECT_TRUE(reference.result.rawOut == result.rawOut);
      EXPECT_TRUE(SnapshotFiles(toPipe) == reference.files);
    }
  }
}

// `AddAnims | head -c N`: the writes after the reader left fail (EPIPE, the signal ignored), and
// the run goes on as if its output had been read; a diff that was cut then fails the run.
TEST_F(PipedOutputTest, AReaderThatGoesAwayChangesNothingTheRunDoes) {
  for (const Args& args : {Args{}, Args{"-n", "--diff"}}) {
    for (const long long taken : {1LL, 100LL, 70000LL}) {
      SCOPED_TRACE(Shown(args) + " | head -c " + std::to_string(taken));
      const Reference& reference = ReferenceRun(args);
      ASSERT_EQ(0, reference.result.status);
      // A whole buffer or more is still to come when the reader leaves.
      ASSERT_LT(taken + (1 << 16), static_cast<long long>(reference.result.rawOut.size()));
      RunOptions options;
      options.pipedOutput = true;
      options.readBeforeClosing = taken;
      const std::string toPipe = Fresh();
      const ToolResult result = RunTool(toPipe, args, options);
      const bool diff = !args.empty();
      EXPECT_EQ(diff ? 255 : 0, result.status);
      EXPECT_EQ(reference.result.err +
                    (diff ? "AddAnims: write error on standard output: Broken pipe\n" : ""),
                result.err);
      EXPECT_EQ(reference.result.rawOut.substr(0, static_cast<size_t>(taken)), result.rawOut);
      EXPECT_TRUE(SnapshotFiles(toPipe) == reference.files);
    }
  }
}

// Every write of standard output fails (ENOSPC).
TEST_F(PipedOutputTest, AnOutputThatRefusesEveryWriteChangesNothingTheRunDoes) {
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
TEST_F(PipedOutputTest, AClosedPipeFailsTheRunsWhoseProductItIs) {
  RunOptions options;
  options.closedOutput = true;
  ExpectOnlyTheProductFails(
      {{{}, false}, {{"-n"}, false}, {{"-l"}, true}, {{"--diff"}, true}, {{"--help"}, true}},
      options, "AddAnims: write error on standard output: Broken pipe\n");
}

// A diff cut by the file size limit in its first header fails the run instead of passing for whole
// (standard error is a file under the same limit, so the reason cannot be read back here).
TEST_F(PipedOutputTest, ADiffCutByTheFileSizeLimitFailsTheRun) {
  const std::string game = Fresh();
  const Files before = SnapshotFiles(game);
  RunOptions options;
  options.fileSizeLimit = 3;
  const ToolResult result = RunTool(game, {"--diff"}, options);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ("---", result.rawOut);
  EXPECT_TRUE(before == SnapshotFiles(game));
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

// What the run said before it replaced a file is on the pipe before the rename, as if each
// message were written at once: everything of the scan before the first file, everything but the
// last line before the idle file.
TEST_F(PipedOutputTest, WhatTheRunSaidIsOnThePipeBeforeAFileIsReplaced) {
  if (!StraceWorks()) GTEST_SKIP() << "no strace here";
  ScopedTempDir scratch;
  const Reference& reference = ReferenceRun({});
  ASSERT_EQ(0, reference.result.status);
  const std::string& said = reference.result.rawOut;
  const size_t idle = said.find("\n\nAdding idle anims\n");
  const size_t end = said.rfind("\nEnd.\n");
  ASSERT_NE(std::string::npos, idle);
  ASSERT_LT(size_t{1} << 16, idle);  // a full buffer went out before
  const std::string trace = scratch / "trace";
  const std::string out = scratch / "out";
  const std::string command = "cd '" + Fresh() + "' && " +
                              ToolUnderStrace("-qq -s 0 -o '" + trace +
                                              "' -e trace=write,rename,renameat2 -e signal=none") +
                              " | cat >'" + out + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_TRUE(said == ReadFileBytes(out));
  const std::vector<long long> before = OutputBeforeEachRename(ReadFileBytes(trace));
  ASSERT_EQ(size_t{9}, before.size()) << ReadFileBytes(trace).substr(0, 2000);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(static_cast<long long>(idle), before[i]) << i;
  EXPECT_EQ(static_cast<long long>(end), before[8]);
}

}  // namespace
