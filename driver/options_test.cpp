// The command line read in process: each usage error with its words, the action that help and
// the version win, and what a good command line sets. tests/cli_test.cpp runs the binary for
// what needs it (the exit status of a usage error, directories, the texts printed).
#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animparams/messages.h"
#include "platform/output.h"
#include "tests/test_support.h"

namespace driver {
namespace {

using testing_support::Args;
using testing_support::Show;

constexpr char kHint[] = "Try 'AddAnims --help' for more information.\n";

CommandLine Parse(const Args& args) {
  std::vector<const char*> argv = {"AddAnims"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// What main says on standard error for a usage error.
std::string ErrorText(const CommandLine& line) {
  platform::StringOutput output;
  animparams::Console console(output, output);
  console.SayError(line.error, line.errorArgument, line.errorSecond);
  console.SayError(animparams::kUsageHint);
  return output.Take();
}

struct UsageCase {
  Args args;
  std::string err;
};

// Each ends the command line with exit 2 before anything is read (main returns at once).
TEST(ParseCommandLineTest, UsageErrors) {
  const std::vector<UsageCase> cases = {
      {{"--bogus"}, "AddAnims: unknown option '--bogus'\n"},
      {{"--bogus=1"}, "AddAnims: unknown option '--bogus=1'\n"},
      {{"-x"}, "AddAnims: invalid option -- 'x'\n"},
      {{"--Check"}, "AddAnims: unknown option '--Check'\n"},
      {{"--dry-run=yes"}, "AddAnims: option '--dry-run' doesn't allow an argument\n"},
      {{"--dry=yes"}, "AddAnims: option '--dry-run' doesn't allow an argument\n"},
      {{"--di"}, "AddAnims: option '--di' is ambiguous; possibilities: '--diff' '--directory'\n"},
      {{"--d=x"},
       "AddAnims: option '--d' is ambiguous; possibilities: '--dry-run' '--diff' '--directory'\n"},
      {{"--w"}, "AddAnims: option '--w' is ambiguous; possibilities: '--watch' '--watch-delay'\n"},
      {{"-nx"}, "AddAnims: invalid option -- 'x'\n"},
      {{"-qnx"}, "AddAnims: invalid option -- 'x'\n"},
      {{"-nC"}, "AddAnims: option '-C' needs a directory\n"},
      {{"--diff=yes"}, "AddAnims: option '--diff' doesn't allow an argument\n"},
      {{"--diff", "-l"}, "AddAnims: options '--diff' and '--list' do not go together\n"},
      {{"--list", "-C", "outer/game", "--diff"},
       "AddAnims: options '--diff' and '--list' do not go together\n"},
      // A typo after valid options must not run them.
      {{"-C", "outer/game", "-n", "--chek"}, "AddAnims: unknown option '--chek'\n"},
      {{"--help", "--bogus"}, "AddAnims: unknown option '--bogus'\n"},
      {{"--version", "--dir"}, "AddAnims: option '--directory' needs a directory\n"},
      {{"-n", "-C"}, "AddAnims: option '-C' needs a directory\n"},
      {{"--directory"}, "AddAnims: option '--directory' needs a directory\n"},
      // A watch never checks, lists orphans, prunes or prints the files; its numbers are whole
      // and in range.
      {{"--watch", "--check"}, "AddAnims: option '--check' cannot be used with --watch\n"},
      {{"--orphans", "--watch"}, "AddAnims: option '--orphans' cannot be used with --watch\n"},
      {{"--watch", "-n", "--prune"}, "AddAnims: option '--prune' cannot be used with --watch\n"},
      {{"--files", "--watch"}, "AddAnims: option '--files' cannot be used with --watch\n"},
      {{"--watch", "--watch-delay"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n"},
      {{"--watch", "--watch-delay", "soon"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n"},
      {{"--watch", "--watch-delay=-1"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n"},
      {{"--watch", "--watch-delay", "1000000000"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n"},
      {{"--watch", "--watch-delay=60001"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n"},
      {{"--watch", "--poll", "0"}, "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      {{"--watch", "--poll=1.5"}, "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      {{"--watch", "--poll", "9999999999"},
       "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      // Past its range a poll would overflow the wait in milliseconds.
      {{"--watch", "--poll", "2147484"},
       "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      {{"--watch", "--poll=3601"}, "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      {{"--watch", "--poll"}, "AddAnims: option '--poll' needs a number from 1 to 3600\n"},
      {{"--poll", "1"}, "AddAnims: option '--poll' needs --watch\n"},
      {{"-n", "--watch-delay=0"}, "AddAnims: option '--watch-delay' needs --watch\n"},
      {{"--watch", "--polls", "1"}, "AddAnims: unknown option '--polls'\n"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(Show(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_EQ(Action::kUsageError, line.action);
    EXPECT_EQ(c.err + kHint, ErrorText(line));
  }
}

// An error anywhere wins over help, and help over the version; either wins over a run.
TEST(ParseCommandLineTest, HelpAndVersionWinOverARun) {
  const std::vector<std::pair<Args, Action>> cases = {
      {{"-h"}, Action::kHelp},
      {{"--help"}, Action::kHelp},
      {{"-n", "--help"}, Action::kHelp},
      {{"--help", "-C", "nowhere"}, Action::kHelp},
      {{"--version", "-h"}, Action::kHelp},
      {{"-nh"}, Action::kHelp},
      {{"--he"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"--check", "--version", "--"}, Action::kVersion},
      {{"--vers"}, Action::kVersion},
      {{"--version", "nowhere"}, Action::kVersion},
      {{}, Action::kRun},
      {{"--"}, Action::kRun},
  };
  for (const auto& [args, action] : cases) {
    SCOPED_TRACE(Show(args));
    EXPECT_EQ(action, Parse(args).action);
  }
}

// What a good command line sets: the one row's fields, every other field at its default.
struct RunCase {
  Args args;
  Options expected;
};

Options With(void (*set)(Options&)) {
  Options options;
  set(options);
  return options;
}

void ExpectSame(const Options& expected, const Options& actual) {
  EXPECT_EQ(expected.dryRun, actual.dryRun);
  EXPECT_EQ(expected.check, actual.check);
  EXPECT_EQ(expected.diff, actual.diff);
  EXPECT_EQ(expected.list, actual.list);
  EXPECT_EQ(expected.quiet, actual.quiet);
  EXPECT_EQ(expected.files, actual.files);
  EXPECT_EQ(expected.allowOutside, actual.allowOutside);
  EXPECT_EQ(expected.orphans, actual.orphans);
  EXPECT_EQ(expected.prune, actual.prune);
  EXPECT_EQ(expected.watch, actual.watch);
  EXPECT_EQ(expected.watchDelayMs, actual.watchDelayMs);
  EXPECT_EQ(expected.pollSeconds, actual.pollSeconds);
  EXPECT_EQ(expected.directories, actual.directories);
  EXPECT_EQ(expected.folders, actual.folders);
}

TEST(ParseCommandLineTest, WhatARunTakes) {
  const std::vector<RunCase> cases = {
      {{}, Options{}},
      {{"-nq"}, With([](Options& o) { o.dryRun = o.quiet = true; })},
      {{"--check"}, With([](Options& o) { o.dryRun = o.check = true; })},
      {{"--diff", "-q"}, With([](Options& o) { o.dryRun = o.diff = o.quiet = true; })},
      {{"--orphans", "--check"}, With([](Options& o) { o.dryRun = o.orphans = o.check = true; })},
      {{"--prune"}, With([](Options& o) { o.prune = true; })},
      {{"-l", "--files"}, With([](Options& o) { o.list = o.files = true; })},
      {{"--allow-outside", "-n"}, With([](Options& o) { o.allowOutside = o.dryRun = true; })},
      // Short options joined, a value joined or apart, -C in the order given; the other
      // arguments are folders, apart from them.
      {{"-nCgame", "-C", "sub", "other", "--directory=last", "more"}, With([](Options& o) {
         o.dryRun = true;
         o.directories = {"game", "sub", "last"};
         o.folders = {"other", "more"};
       })},
      {{"-nqC", "game"}, With([](Options& o) {
         o.dryRun = o.quiet = true;
         o.directories = {"game"};
       })},
      // After "--" every argument is a folder, "-n" and "--" too.
      {{"-n", "--", "-n", "--"}, With([](Options& o) {
         o.dryRun = true;
         o.folders = {"-n", "--"};
       })},
      {{"--dry"}, With([](Options& o) { o.dryRun = true; })},
      // The ends of each range, and the watch's defaults.
      {{"--watch"}, With([](Options& o) { o.watch = true; })},
      {{"--watch", "--poll", "1", "--watch-delay=0"}, With([](Options& o) {
         o.watch = true;
         o.pollSeconds = 1;
         o.watchDelayMs = 0;
       })},
      {{"--watch", "--poll=3600", "--watch-delay", "60000", "-n", "--diff"}, With([](Options& o) {
         o.watch = o.dryRun = o.diff = true;
         o.pollSeconds = 3600;
         o.watchDelayMs = 60000;
       })},
      {{"--watch", "--poll", "007"}, With([](Options& o) {
         o.watch = true;
         o.pollSeconds = 7;
       })},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(Show(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_EQ(Action::kRun, line.action) << ErrorText(line);
    ExpectSame(c.expected, line.options);
  }
}

}  // namespace
}  // namespace driver
