// The command line through the real binary: usage errors, help, version, -C, dry run and check.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "animparams/messages.h"
#include "driver/usage.h"
#include "tests/test_support.h"

namespace {

using namespace testing_support;

constexpr char kHint[] = "Try 'AddAnims --help' for more information.\n";
constexpr char kDone[] = "Dry run: no file was written.\n";

// A small game: two plain and one symmetric anim (and one skipped), two idle anims, the idle file
// moved to anims/ by the configuration, and a parameter file with one block already.
void MakeGame(const std::string& game) {
  WriteFileBytes(game + "/AddAnims.cfg", "[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n");
  MakeDirs(game + "/anims");
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/no_sym/a_80/a_80_walk.anm");
  Touch(game + "/actors/symmetry/b_50/b_50_lean.anm");
  Touch(game + "/actors/symmetry/b_50/b_50_steps.anm");
  Touch(game + "/actors/sub_anim/i1_look.anm");
  Touch(game + "/actors/sub_anim/k1_wave.anm");
  WriteFileBytes(game + "/a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
}

// The game after a real run: every file up to date.
void MakeUpToDateGame(const std::string& game) {
  MakeGame(game);
  const ToolResult run = RunTool(game);
  ASSERT_EQ(0, run.status) << run.out;
}

// A tree for running from outside the game: root/outer/game, and a decoy parameter file in root
// that no run with -C may read or write.
struct Tree {
  ScopedTempDir root;
  std::string game = root / "outer/game";
  explicit Tree(const std::function<void(const std::string&)>& makeGame) {
    WriteFileBytes(root / "a_Anims.ini", "decoy\r\n");
    makeGame(game);
  }
};

struct UsageCase {
  Args args;
  std::string err;
};

// None of these may start a run: nothing on standard output, exit 2, every file as it was. What
// each usage error says is driver/options_test.cpp's table; here are the directories, and a usage
// error of each kind through the binary.
TEST(CommandLineTest, UsageErrorsTouchNothing) {
  const std::vector<UsageCase> cases = {
      {{"--bogus"}, "AddAnims: unknown option '--bogus'\n" + std::string(kHint)},
      // Every other argument is a directory, as with -C.
      {{"stray"}, "AddAnims: no such directory 'stray'\n"},
      {{"-"}, "AddAnims: no such directory '-'\n"},
      {{""}, "AddAnims: no such directory ''\n"},
      {{"--di"},
       "AddAnims: option '--di' is ambiguous; possibilities: '--diff' '--directory'\n" +
           std::string(kHint)},
      {{"--dry=yes"},
       "AddAnims: option '--dry-run' doesn't allow an argument\n" + std::string(kHint)},
      {{"-nC"}, "AddAnims: option '-C' needs a directory\n" + std::string(kHint)},
      {{"-nCnowhere"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"-nqC", "nowhere"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"--list", "-C", "outer/game", "--diff"},
       "AddAnims: options '--diff' and '--list' do not go together\n" + std::string(kHint)},
      // A typo after valid options must not run them.
      {{"-C", "outer/game", "-n", "--chek"},
       "AddAnims: unknown option '--chek'\n" + std::string(kHint)},
      {{"--help", "--bogus"}, "AddAnims: unknown option '--bogus'\n" + std::string(kHint)},
      // After "--" nothing is an option: a directory.
      {{"-n", "--", "-n"}, "AddAnims: no such directory '-n'\n"},
      {{"--", "--"}, "AddAnims: no such directory '--'\n"},
      {{"-Couter", "game", "-n", "-C", "nowhere"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"-C", "nowhere"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"--check", "--directory=nowhere"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"-Cnowhere", "-n"}, "AddAnims: no such directory 'nowhere'\n"},
      {{"-C", ""}, "AddAnims: no such directory ''\n"},
      {{"--directory="}, "AddAnims: no such directory ''\n"},
      {{"-C", "a_Anims.ini"}, "AddAnims: not a directory 'a_Anims.ini'\n"},
      {{"-C", "a_Anims.ini/x"}, "AddAnims: no such directory 'a_Anims.ini/x'\n"},
      // Each -C is taken relative to the one before.
      {{"-C", "outer", "-C", "outer"}, "AddAnims: no such directory 'outer'\n"},
      {{"-C", "outer", "-C", "game/a_Anims.ini"}, "AddAnims: not a directory 'game/a_Anims.ini'\n"},
      // A watch that may not start: never a first run, nor a wait without end.
      {{"--watch", "--check"},
       "AddAnims: option '--check' cannot be used with --watch\n" + std::string(kHint)},
      {{"--files", "--watch"},
       "AddAnims: option '--files' cannot be used with --watch\n" + std::string(kHint)},
      {{"--watch", "--poll", "2147484"},
       "AddAnims: option '--poll' needs a number from 1 to 3600\n" + std::string(kHint)},
      {{"--watch", "--watch-delay", "1000000000"},
       "AddAnims: option '--watch-delay' needs a number from 0 to 60000\n" + std::string(kHint)},
      {{"--poll", "1"}, "AddAnims: option '--poll' needs --watch\n" + std::string(kHint)},
      // A directory that is not there ends the watch before its first run.
      {{"--watch", "-C", "nowhere"}, "AddAnims: no such directory 'nowhere'\n"},
#ifndef _WIN32
      // The system's reason why a directory cannot be entered.
      {{"-C", std::string(300, 'x')},
       "AddAnims: cannot enter directory '" + std::string(300, 'x') + "': File name too long\n"},
#endif
      // A watch has one game.
      {{"--watch", "outer/game", "outer"},
       "AddAnims: --watch watches one folder\n" + std::string(kHint)},
  };
  Tree tree(MakeGame);
  const Files before = SnapshotFiles(tree.root.path());
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(Show(c.args));
    const ToolResult result = RunTool(tree.root.path(), c.args);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(c.err, result.err);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ(before, SnapshotFiles(tree.root.path()));
  }
}

TEST(CommandLineTest, HelpAndVersionRunNothing) {
  const std::string version = std::string("AddAnims ") + ADDANIMS_VERSION +
                              "\n"
                              "Copyright (C) 2026 the AddAnims authors\n"
                              "License MIT: <https://opensource.org/license/mit>\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n";
  // Which of help, the version and a run wins is driver/options_test.cpp's table; here is what
  // each prints, and that neither reads a directory.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"-h"}, driver::kUsage},
      {{"--help"}, driver::kUsage},
      {{"-n", "--help"}, driver::kUsage},
      {{"--help", "-C", "nowhere"}, driver::kUsage},
      {{"--version"}, version},
      {{"--check", "--version", "--"}, version},
      {{"--version", "nowhere"}, version},
  };
  Tree tree(MakeGame);
  const Files before = SnapshotFiles(tree.root.path());
  for (const auto& [args, out] : cases) {
    SCOPED_TRACE(Show(args));
    const ToolResult result = RunTool(tree.game, args);
    EXPECT_EQ(out, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(before, SnapshotFiles(tree.root.path()));
  }
}

TEST(CommandLineTest, HelpNamesEverySourceDirectoryAndFile) {
  const std::string help = driver::kUsage;
  for (const char* text : {"-n, --dry-run",
                           "--check",
                           "--diff",
                           "-l, --list",
                           "-q, --quiet",
                           "-C, --directory DIR",
                           "-h, --help",
                           "--version",
                           "actors/no_sym/a_80       a_Anims.ini",
                           "actors/no_sym/b_50       b_Anims.ini",
                           "actors/no_sym/c_lie      c_Anims.ini",
                           "actors/no_sym/d_stand    d_Anims.ini",
                           "actors/symmetry/a_80     as_Anims.ini",
                           "actors/symmetry/b_50     bs_Anims.ini",
                           "actors/symmetry/c_lie    cs_Anims.ini",
                           "actors/symmetry/d_stand  ds_Anims.ini",
                           "actors/sub_anim          IdlAnims.ini",
                           "\n  0 ",
                           "\n  1 ",
                           "\n  2 ",
                           "\n  255 "})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // The table of the types in its columns, as a whole.
  EXPECT_NE(help.find("\n\nType  Source directory         Parameter file\n"
                      "1     actors/no_sym/a_80       a_Anims.ini\n"
                      "2     actors/no_sym/b_50       b_Anims.ini\n"
                      "3     actors/no_sym/c_lie      c_Anims.ini\n"
                      "4     actors/no_sym/d_stand    d_Anims.ini\n"
                      "5     actors/symmetry/a_80     as_Anims.ini\n"
                      "6     actors/symmetry/b_50     bs_Anims.ini\n"
                      "7     actors/symmetry/c_lie    cs_Anims.ini\n"
                      "8     actors/symmetry/d_stand  ds_Anims.ini\n"
                      "9     actors/sub_anim          IdlAnims.ini\n"
                      "In the symmetry directories a name ending in \"s\" is skipped.\n\n"),
            std::string::npos)
      << help;
}

// The help fits a terminal of 80 columns, and names every option, --files too.
TEST(CommandLineTest, HelpFitsEightyColumns) {
  const std::string help = driver::kUsage;
  for (size_t at = 0; at < help.size();) {
    const size_t end = help.find('\n', at);
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
    at = end + 1;
  }
  EXPECT_NE(std::string::npos, help.find("      --files "));
  EXPECT_NE(std::string::npos, help.find("[DIR...]"));
}

// The run without arguments, pinned; "--" alone and -C from outside give the very same run.
TEST(CommandLineTest, PlainRunIsUnchanged) {
  const std::string out =
      "Adding standard anims\n"
      "AnimParams file does not exist!!! <.\\b_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\c_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\d_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\as_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\bs_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\cs_Anims.ini>\nCreating a new one.\n"
      "AnimParams file does not exist!!! <.\\ds_Anims.ini>\nCreating a new one.\n"
      "AnimId <a_80_run> \tadded.\n"
      "AnimId <b_50_lean> \tadded.\n"
      "\n\nAdding idle anims\n"
      "AnimParams file does not exist!!! <.\\anims\\IdlAnims.ini>\nCreating a new one.\n"
      "AnimId <i1_look> \tadded.\n"
      "AnimId <k1_wave> \tadded.\n"
      "\nEnd.\n";
  const std::string empty = "\r\n";
  const Files files = {
      {"AddAnims.cfg", "[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n"},
      {"a_Anims.ini", "\r\n[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\n//new anim\r\n\r\n"},
      {"b_Anims.ini", empty},
      {"c_Anims.ini", empty},
      {"d_Anims.ini", empty},
      {"as_Anims.ini", empty},
      {"bs_Anims.ini", "\r\n[b_50_lean]\r\n//new anim\r\nsymmetric=true\r\n\r\n"},
      {"cs_Anims.ini", empty},
      {"ds_Anims.ini", empty},
      {"anims/IdlAnims.ini", "\r\n[i1_look]\r\n//new anim\r\n\r\n[k1_wave]\r\n//new anim\r\n\r\n"},
  };
  const std::vector<std::pair<Args, bool>> cases = {
      {{}, false},
      {{"--"}, false},
      {{"-C", "outer/game"}, true},
      {{"--directory", "outer", "-C", "game", "--"}, true},
      {{"--directory=outer/game"}, true},
      {{"--dir", "outer/game"}, true},
      // A folder given alone, as one dropped on the program, is a run from where -C led.
      {{"outer/game"}, true},
      {{"game", "-C", "outer"}, true},
      {{"-C", "outer", "--", "game"}, true},
      // Read as Windows reads them: "\\" separates, case is ignored, a trailing dot goes.
      {{"-C", "OUTER\\Game"}, true},
      {{"-C", "outer.\\GAME. "}, true},
  };
  for (const auto& [args, fromRoot] : cases) {
    SCOPED_TRACE(Show(args));
    Tree tree(MakeGame);
    Touch(tree.game + "/actors/no_sym/a_80/a_80_run.anm");
    const ToolResult result = RunTool(fromRoot ? tree.root.path() : tree.game, args);
    EXPECT_EQ(out, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
    Files all = SnapshotFiles(tree.root.path());
    EXPECT_EQ("decoy\r\n", all["a_Anims.ini"]);
    Files game = SnapshotFiles(tree.game);
    for (auto it = game.begin(); it != game.end();)
      it = it->first.rfind("actors/", 0) == 0 ? game.erase(it) : std::next(it);
    EXPECT_EQ(files, game);
  }
}

// Several folders, as a drop of several game folders brings them: a run in each, in turn, each
// from the starting directory (after -C), headed on standard error; the worst status wins. "@"
// stands for the root's absolute path.
TEST(CommandLineTest, SeveralFoldersAreARunEach) {
  Tree reference(MakeGame);
  const ToolResult one = RunTool(reference.game);
  ASSERT_EQ(0, one.status) << one.err;
  const Files written = SnapshotFiles(reference.game);
  const std::string noGame = animparams::kNoGameDirectory;
  struct Case {
    Args args;
    std::vector<std::string> games;  // below the root, each made as MakeGame makes it
    std::vector<std::string> runs;   // of those, the ones that run and are written
    std::string err;
    int status;
  };
  const std::vector<Case> cases = {
      {{"g1", "g 2"}, {"g1", "g 2"}, {"g1", "g 2"}, "==> g1 <==\n==> g 2 <==\n", 0},
      {{"@/g1", "@/g 2"}, {"g1", "g 2"}, {"g1", "g 2"}, "==> @/g1 <==\n==> @/g 2 <==\n", 0},
#ifndef _WIN32
      // A name that is there as written comes before the Windows reading of it.
      {{"g.", "g"}, {"g.", "g"}, {"g.", "g"}, "==> g. <==\n==> g <==\n", 0},
#endif
      {{"g1", "g1/actors", "g 2"},
       {"g1", "g 2"},
       {"g1", "g 2"},
       "==> g1 <==\n==> g1/actors <==\n" + noGame + "==> g 2 <==\n",
       255},
      // A missing folder: the others still run; 2 is worse than 0 but not than a failure.
      {{"g1", "nowhere", "g 2"},
       {"g1", "g 2"},
       {"g1", "g 2"},
       "==> g1 <==\n==> nowhere <==\nAddAnims: no such directory 'nowhere'\n==> g 2 <==\n",
       2},
      {{"nowhere", "g1/actors"},
       {"g1"},
       {},
       "==> nowhere <==\nAddAnims: no such directory 'nowhere'\n==> g1/actors <==\n" + noGame,
       255},
      // -C, wherever it stands, is the base of every folder.
      {{"-C", "games", "g3", "g4"},
       {"games/g3", "games/g4", "g3"},
       {"games/g3", "games/g4"},
       "==> g3 <==\n==> g4 <==\n",
       0},
      {{"g3", "-C", "games", "--", "g4"},
       {"games/g3", "games/g4"},
       {"games/g3", "games/g4"},
       "==> g3 <==\n==> g4 <==\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.args));
    ScopedTempDir root;
    for (const std::string& game : c.games) MakeGame(root / game);
    const Files before = SnapshotFiles(root.path());
    Args args = c.args;
    for (std::string& arg : args) {
      if (arg[0] == '@') arg = root.path() + arg.substr(1);
    }
    std::string err = c.err;
    for (size_t at = err.find('@'); at != std::string::npos; at = err.find('@', at + 1))
      err.replace(at, 1, root.path());
    const ToolResult result = RunTool(root.path(), args);
    std::string out;
    for (size_t i = 0; i < c.runs.size(); ++i) out += one.out;
    EXPECT_EQ(out, result.out);
    EXPECT_EQ(err, result.err);
    EXPECT_EQ(c.status, result.status);
    Files expected = before;
    for (const std::string& game : c.runs) {
      for (const auto& [name, bytes] : written) expected[game + "/" + name] = bytes;
    }
    EXPECT_EQ(expected, SnapshotFiles(root.path()));
  }
}

// A check of several folders fails when any would change; their diff, applied where the tool was
// started, gives what the runs write.
TEST(CommandLineTest, SeveralFoldersCheckAndDiffTogether) {
  ScopedTempDir root;
  MakeUpToDateGame(root / "g1");
  MakeGame(root / "g 2");
  EXPECT_EQ(0, RunTool(root.path(), {"--check", "-q", "g1"}).status);
  const ToolResult check = RunTool(root.path(), {"--check", "-q", "g1", "g 2"});
  EXPECT_EQ(1, check.status);
  EXPECT_EQ("==> g1 <==\n==> g 2 <==\n", check.err);
  if (!PatchWorks()) GTEST_SKIP() << "no patch here";
  const ToolResult diff = RunTool(root.path(), {"--diff", "g 2", "g1"});
  ASSERT_EQ(0, diff.status) << diff.err;
  ASSERT_TRUE(ApplyPatch(root.path(), diff.rawOut)) << diff.rawOut;
  EXPECT_EQ(0, RunTool(root.path(), {"--check", "-q", "g1", "g 2"}).status);
}

// A tree in some state, and what a dry run of it must add to the real run's output.
struct DryCase {
  const char* name;
  std::function<void(const std::string&)> makeGame;
  std::string summary;  // the lines before the closing line
  int dryStatus;        // of --dry-run, which is the real run's
  int checkStatus;
};

// Each dry run prints what the real run prints, then its summary and closing line, exits as
// given, and leaves every file byte for byte as it was.
TEST(CommandLineTest, DryRunAndCheckReportWithoutWriting) {
  const std::vector<DryCase> cases = {
      {"fresh game", MakeGame,
       "Would change <.\\a_Anims.ini>, new blocks: 1\n"
       "Would change <.\\b_Anims.ini>, new blocks: 0\n"
       "Would change <.\\c_Anims.ini>, new blocks: 0\n"
       "Would change <.\\d_Anims.ini>, new blocks: 0\n"
       "Would change <.\\as_Anims.ini>, new blocks: 0\n"
       "Would change <.\\bs_Anims.ini>, new blocks: 1\n"
       "Would change <.\\cs_Anims.ini>, new blocks: 0\n"
       "Would change <.\\ds_Anims.ini>, new blocks: 0\n"
       "Would change <.\\anims\\IdlAnims.ini>, new blocks: 2\n",
       0, 1},
      {"up to date after a real run", MakeUpToDateGame, "", 0, 0},
      {"a new anim, and a rewrite that only lower-cases",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
         Touch(game + "/actors/no_sym/a_80/a_80_idle.anm");
         WriteFileBytes(game + "/bs_Anims.ini",
                        "\r\n[b_50_lean]\r\n//new anim\r\nSYMMETRIC=true\r\n\r\n");
       },
       "Would change <.\\a_Anims.ini>, new blocks: 2\n"
       "Would change <.\\bs_Anims.ini>, new blocks: 0\n",
       0, 1},
      {"a rewrite that only re-sorts",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         WriteFileBytes(game + "/a_Anims.ini",
                        "\r\n[a_80_walk]\r\n//new anim\r\n\r\n[a_80_run]\r\n//new anim\r\n\r\n");
       },
       "Would change <.\\a_Anims.ini>, new blocks: 0\n", 0, 1},
      {"no idle anims: the run fails after the standard writes",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         std::filesystem::remove_all(game + "/actors/sub_anim");
         Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
       },
       "Would change <.\\a_Anims.ini>, new blocks: 1\n", 255, 255},
      {"a configuration without its value: no set is prepared",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
         WriteFileBytes(game + "/AddAnims.cfg", "[a_Anims.ini file]\r\n");
       },
       "", 255, 255},
      // The writes that would fail print the real write's message, and are no change: the real
      // run leaves those files as they are.
      {"a parameter file that is a directory, an idle file in a missing directory",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         std::filesystem::remove(game + "/a_Anims.ini");
         MakeDirs(game + "/a_Anims.ini");
         WriteFileBytes(game + "/AddAnims.cfg", "[IdlAnims.ini file]\r\n.\\gone\\IdlAnims.ini\r\n");
       },
       "", 255, 255},
#ifndef _WIN32
      {"a parameter file that is a dangling link into a missing directory",
       [](const std::string& game) {
         MakeGame(game);
         std::filesystem::create_symlink("gone/b.ini", game + "/b_Anims.ini");
       },
       "Would change <.\\a_Anims.ini>, new blocks: 1\n"
       "Would change <.\\c_Anims.ini>, new blocks: 0\n"
       "Would change <.\\d_Anims.ini>, new blocks: 0\n"
       "Would change <.\\as_Anims.ini>, new blocks: 0\n"
       "Would change <.\\bs_Anims.ini>, new blocks: 1\n"
       "Would change <.\\cs_Anims.ini>, new blocks: 0\n"
       "Would change <.\\ds_Anims.ini>, new blocks: 0\n"
       "Would change <.\\anims\\IdlAnims.ini>, new blocks: 2\n",
       255, 255},
#endif
  };
  struct Mode {
    Args args;
    bool fromRoot;
    bool check;
  };
  const std::vector<Mode> modes = {
      {{"-n"}, false, false},
      {{"--dry-run"}, false, false},
      {{"--check"}, false, true},
      {{"--check", "-n"}, false, true},
      {{"-n", "--check", "--"}, false, true},
      {{"-n", "-C", "outer/game"}, true, false},
      // Short options combine; a C in them takes the rest of the argument or the next one.
      {{"-nC", "outer/game"}, true, false},
      {{"-nCouter/game"}, true, false},
      {{"-Couter", "-nC", "game"}, true, false},
      {{"--directory", "outer", "--check", "-Cgame"}, true, true},
      // GNU long options: an abbreviation that names one option, directories as arguments.
      {{"--dry", "outer/game"}, true, false},
      {{"game", "--check", "-Couter"}, true, true},
  };
  for (const DryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tree real(c.makeGame);
    const ToolResult reference = RunTool(real.game);
    ASSERT_EQ(c.dryStatus, reference.status) << reference.out;
    for (const Mode& mode : modes) {
      SCOPED_TRACE(Show(mode.args));
      Tree tree(c.makeGame);
      const Files before = SnapshotFiles(tree.root.path());
      const ToolResult result = RunTool(mode.fromRoot ? tree.root.path() : tree.game, mode.args);
      EXPECT_EQ(reference.out + c.summary + kDone, result.out);
      // Only a run that fails for want of idle anims says why on standard error.
      EXPECT_EQ(reference.err, result.err);
      EXPECT_EQ(mode.check ? c.checkStatus : c.dryStatus, result.status);
      EXPECT_EQ(before, SnapshotFiles(tree.root.path()));
    }
  }
}

// The report's lines for the eight standard files of a run that changes each of them without a
// new block, the first under the name given.
std::string StandardFilesChanged(const std::string& first) {
  std::string report = "Would change <" + first + ">, new blocks: 0\n";
  for (const char* name : {"b", "c", "d", "as", "bs", "cs", "ds"})
    report += std::string("Would change <.\\") + name + "_Anims.ini>, new blocks: 0\n";
  return report;
}

// The report of a run that changes every file, with a new block in the idle one only: the first
// and the idle file under the names given.
std::string EveryFileChanged(const std::string& first, const std::string& idle) {
  return StandardFilesChanged(first) + "Would change <" + idle + ">, new blocks: 1\n";
}

// Trees where one write changes what a later step of the same run reads: the dry run sees its own
// writes, so it takes the real run's road. Each tree runs for real, with -n and with --check, on
// copies of it: the same messages but the report, the same exit status, and the report names the
// files that the real run changed.
TEST(CommandLineTest, DryRunFollowsTheRunsOwnWrites) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> makeGame;
    std::string summary;
    int status;                 // of the real run, and so of -n
    int checkStatus;            // of --check
    bool unprivileged = false;  // the runs need permissions that root passes over
  };
  const std::vector<Case> cases = {
      {"a standard file is written where the idle scan then finds it",
       [](const std::string& game) {
         WriteFileBytes(game + "/AddAnims.cfg",
                        "[a_Anims.ini file]\r\nactors\\sub_anim\\i1_made.anm\r\n");
         MakeDirs(game + "/actors/sub_anim");
       },
       EveryFileChanged("actors\\sub_anim\\i1_made.anm", ".\\IdlAnims.ini"), 0, 1},
      {"the configuration is a parameter file, and its rewrite drops a later idle name",
       [](const std::string& game) {
         WriteFileBytes(game + "/AddAnims.cfg",
                        "[a_Anims.ini file]\r\nAddAnims.cfg\r\n\r\n"
                        "[IdlAnims.ini file]\r\nfirst.ini\r\n\r\n"
                        "[IdlAnims.ini file]\r\nsecond.ini\r\n");
         Touch(game + "/actors/sub_anim/k1_wave.anm");
       },
       EveryFileChanged("AddAnims.cfg", "first.ini"), 0, 1},
#ifndef _WIN32
      // The file is not there yet; the first Init already sees that both names lead to it.
      {"a new file behind a symlinked directory is the idle file too: nothing is written",
       [](const std::string& game) {
         WriteFileBytes(game + "/AddAnims.cfg",
                        "[a_Anims.ini file]\r\nlink\\x.ini\r\n"
                        "[IdlAnims.ini file]\r\nreal\\x.ini\r\n");
         MakeDirs(game + "/real");
         std::filesystem::create_directory_symlink("real", game + "/link");
         Touch(game + "/actors/sub_anim/k1_wave.anm");
       },
       "", 255, 255},
      // The idle directory is listed while the standard files are written only where none of
      // those writes can land in it; these land there by links.
      {"a standard file is a dangling link into the idle directory: its write makes an anim",
       [](const std::string& game) {
         MakeDirs(game + "/actors/sub_anim");
         std::filesystem::create_symlink("actors/sub_anim/i2_made.anm", game + "/a_Anims.ini");
       },
       EveryFileChanged(".\\a_Anims.ini", ".\\IdlAnims.ini"), 0, 1},
      {"the idle directory is the game directory by another name, where a file is configured",
       [](const std::string& game) {
         WriteFileBytes(game + "/AddAnims.cfg", "[a_Anims.ini file]\r\nmade.anm\r\n");
         MakeDirs(game + "/actors");
         std::filesystem::create_directory_symlink("..", game + "/actors/sub_anim");
       },
       EveryFileChanged("made.anm", ".\\IdlAnims.ini"), 0, 1},
      {"a standard file is written into the idle directory, which cannot be listed",
       [](const std::string& game) {
         WriteFileBytes(game + "/AddAnims.cfg",
                        "[a_Anims.ini file]\r\nactors\\sub_anim\\i1_made.anm\r\n");
         Touch(game + "/actors/sub_anim/k1_wave.anm");
         testing_support::GiveToUnprivileged(game);
         ASSERT_EQ(0, chmod((game + "/actors/sub_anim").c_str(), 0333));
       },
       StandardFilesChanged("actors\\sub_anim\\i1_made.anm"), 255, 255, true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir real;
    c.makeGame(real.path());
    const Files before = SnapshotFiles(real.path());
    testing_support::RunOptions options;
    options.unprivileged = c.unprivileged;
    const ToolResult reference = RunTool(real.path(), {}, options);
    EXPECT_EQ(c.status, reference.status) << reference.out;
    const Files after = SnapshotFiles(real.path());
    for (const Args& args : {Args{"-n"}, Args{"--check"}}) {
      SCOPED_TRACE(Show(args));
      ScopedTempDir dry;
      c.makeGame(dry.path());
      const ToolResult result = RunTool(dry.path(), args, options);
      EXPECT_EQ(reference.out + c.summary + kDone, result.out);
      EXPECT_EQ(reference.err, result.err);
      EXPECT_EQ(args[0] == "--check" ? c.checkStatus : c.status, result.status);
      EXPECT_EQ(before, SnapshotFiles(dry.path()));
    }
    // Every file that the report names, and no other, was changed by the real run.
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
      const auto old = before.find(name);
      if (old == before.end() || old->second != bytes) changed.push_back(name);
    }
    for (const auto& [name, bytes] : before) {
      if (after.count(name) == 0) changed.push_back(name);
    }
    size_t lines = 0;
    for (size_t at = c.summary.find('\n'); at != std::string::npos;
         at = c.summary.find('\n', at + 1))
      ++lines;
    EXPECT_EQ(lines, changed.size());
  }
}

TEST(CommandLineTest, DryRunPrintsTheMessageOfAWriteThatWouldFail) {
  Tree tree(MakeGame);
  MakeDirs(tree.game + "/c_Anims.ini");
  const Files before = SnapshotFiles(tree.root.path());
  const ToolResult result = RunTool(tree.game, {"-n"});
  EXPECT_NE(
      std::string::npos,
      result.out.find("Error during opening file <.\\c_Anims.ini>!!!\nCheck out file please."))
      << result.out;
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(before, SnapshotFiles(tree.root.path()));
}

// What the real run brings up to date, a check then passes; and a dry run leaves nothing to
// check against but the files.
TEST(CommandLineTest, CheckPassesAfterARealRun) {
  Tree tree(MakeGame);
  Touch(tree.game + "/actors/symmetry/d_stand/d_stand_sit.anm");
  EXPECT_EQ(RunTool(tree.game, {"--check"}).status, 1);
  EXPECT_EQ(RunTool(tree.game, {"-n"}).status, 0);
  EXPECT_EQ(RunTool(tree.game, {"--check"}).status, 1);
  EXPECT_EQ(RunTool(tree.game).status, 0);
  const ToolResult check = RunTool(tree.root.path(), {"--check", "-C", "outer/game"});
  EXPECT_EQ(0, check.status) << check.out;
  EXPECT_EQ(std::string("\nEnd.\n") + kDone,
            check.out.substr(check.out.size() - 6 - std::string(kDone).size()));
}

}  // namespace

namespace {

// On Windows a list names files with "\\".
std::string Native(std::string text) {
#ifdef _WIN32
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
#endif
  return text;
}

// -q leaves what a script needs: nothing on an up-to-date tree, the files that would change, the
// errors.
TEST(CommandLineTest, QuietSaysOnlyWhatAScriptNeeds) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> makeGame;
    Args args;
    std::string out;
    int status;
  };
  const std::vector<Case> cases = {
      {"up to date, checked", MakeUpToDateGame, {"--check", "-q"}, "", 0},
      {"up to date, a real run", MakeUpToDateGame, {"-q"}, "", 0},
      {"up to date, orphans looked for", MakeUpToDateGame, {"--orphans", "-q"}, "", 0},
      {"a new anim, checked",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
       },
       {"--check", "-q"},
       "Would change <.\\a_Anims.ini>, new blocks: 1\n",
       1},
      {"a new anim, a real run",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
       },
       {"-q"},
       "",
       0},
      {"an orphan",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         std::filesystem::remove(game + "/actors/no_sym/a_80/a_80_walk.anm");
       },
       {"--orphans", "--check", "-q"},
       "Orphan block <a_80_walk> in <.\\a_Anims.ini>\n",
       1},
      {"a file that cannot be written",
       [](const std::string& game) {
         MakeUpToDateGame(game);
         std::filesystem::remove(game + "/c_Anims.ini");
         MakeDirs(game + "/c_Anims.ini");
       },
       {"-q"},
       "Error during opening file <.\\c_Anims.ini>!!!\nCheck out file please.\n",
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir game;
    c.makeGame(game.path());
    const ToolResult result = RunTool(game.path(), c.args);
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ(c.status, result.status);
  }
}

// The lines the tool adds (a dry run's report, a quiet run's lines, the reasons on standard
// error) start on a line of their own and end with a line feed, though the opening error ends
// without one; a plain run's standard output keeps its bytes. Two files that cannot be written,
// and a new anim for the first.
TEST(CommandLineTest, OwnLinesStartOnALineOfTheirOwn) {
  const std::string b = "Error during opening file <.\\b_Anims.ini>!!!\nCheck out file please.";
  const std::string c = "Error during opening file <.\\c_Anims.ini>!!!\nCheck out file please.";
  const std::string change = "Would change <.\\a_Anims.ini>, new blocks: 1\n";
  const std::string whyB = "AddAnims: .\\b_Anims.ini: Is a directory\n";
  const std::string whyC = "AddAnims: .\\c_Anims.ini: Is a directory\n";
  struct Case {
    Args args;
    bool merged;  // 2>&1
    bool whole;   // out is all of standard output, else a part of it
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--check", "-q"}, false, true, b + "\n" + c + "\n" + change},
      {{"-q"}, false, true, b + "\n" + c + "\n"},
      {{}, false, false, b + c + "\n\nAdding idle anims\n"},
      {{"-n"}, false, false, b + c + "\n\nAdding idle anims\n"},
#ifndef _WIN32
      {{"--check", "-q"}, true, true, b + "\n" + whyB + c + "\n" + whyC + change},
      {{"-q"}, true, true, b + "\n" + whyB + c + "\n" + whyC},
      {{}, true, false, b + "\n" + whyB + c + "\n" + whyC + "\n\nAdding idle anims\n"},
#endif
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Show(k.args) + (k.merged ? "2>&1" : ""));
    ScopedTempDir game;
    MakeUpToDateGame(game.path());
    for (const char* name : {"/b_Anims.ini", "/c_Anims.ini"}) {
      std::filesystem::remove(game.path() + name);
      MakeDirs(game.path() + name);
    }
    Touch(game / "actors/no_sym/a_80/a_80_jump.anm");
    RunOptions options;
    options.mergedOutput = k.merged;
    const ToolResult result = RunTool(game.path(), k.args, options);
    if (k.whole) {
      EXPECT_EQ(k.out, result.out);
    } else {
      EXPECT_NE(std::string::npos, result.out.find(k.out)) << result.out;
    }
    EXPECT_EQ(255, result.status);
  }
}

// --files names what a run would use, relative to where the tool starts, and reads no parameter
// file: a parameter file that is a directory, which every run refuses, changes nothing here.
TEST(CommandLineTest, FilesNamesWhatTheRunWouldUse) {
  const auto lines = [](const std::string& at, const std::string& idle) {
    std::string text;
    const char* files[] = {"a", "b", "c", "d", "as", "bs", "cs", "ds"};
    const char* dirs[] = {"no_sym/a_80",   "no_sym/b_50",   "no_sym/c_lie",   "no_sym/d_stand",
                          "symmetry/a_80", "symmetry/b_50", "symmetry/c_lie", "symmetry/d_stand"};
    for (int i = 0; i < 8; ++i) {
      text += std::to_string(i + 1) + "\t" + Native(at + files[i] + "_Anims.ini") + "\t" +
              Native(at + "actors/" + dirs[i]) + "\n";
    }
    return text + "9\t" + Native(at + idle) + "\t" + Native(at + "actors/sub_anim") + "\n";
  };
  struct Case {
    Args args;
    bool fromRoot;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--files"}, false, lines("", "anims/IdlAnims.ini")},
      {{"--files", "-C", "outer/game"}, true, lines("outer/game/", "anims/IdlAnims.ini")},
      {{"OUTER/game.", "--fi"}, true, lines("outer/game/", "anims/IdlAnims.ini")},
      {{"--files", "-q", "-n"}, false, lines("", "anims/IdlAnims.ini")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.args));
    Tree tree(MakeGame);
    MakeDirs(tree.game + "/c_Anims.ini");
    const Files before = SnapshotFiles(tree.root.path());
    const ToolResult result = RunTool(c.fromRoot ? tree.root.path() : tree.game, c.args);
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(before, SnapshotFiles(tree.root.path()));
  }
  // A configuration that fails says so, and names nothing.
  Tree tree(MakeGame);
  WriteFileBytes(tree.game + "/AddAnims.cfg", "[a_Anims.ini file]\r\n");
  const ToolResult failed = RunTool(tree.game, {"--files"});
  EXPECT_EQ("", failed.out);
  EXPECT_EQ("Set a valid filename for [a_Anims.ini file] in <AddAnims.cfg>\n", failed.err);
  EXPECT_EQ(255, failed.status);
}

}  // namespace

namespace {

// The diff's bytes are the same on every system: headers end in LF, the files' lines in their own
// CR LF (never CR CR LF), and a configured name shows as the disk holds it, not as written.
TEST(CommandLineTest, TheDiffIsTheSameBytesOnEverySystem) {
  ScopedTempDir game;
  Touch(game / "actors/no_sym/a_80/a_80_run.anm");
  Touch(game / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(game / "a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
  WriteFileBytes(game / "AddAnims.cfg", "[bs_Anims.ini file]\r\nANIMS/BS.INI. \r\n");
  WriteFileBytes(game / "anims/bs.ini", "[x]\r\n\r\n");
  for (const char* name : {"b", "c", "d", "as", "cs", "ds"})
    WriteFileBytes(game / (std::string(name) + "_Anims.ini"), "\r\n");
  WriteFileBytes(game / "IdlAnims.ini", "\r\n[k1_x]\r\n//new anim\r\n\r\n");
  const ToolResult diff = RunTool(game.path(), {"--diff"});
  EXPECT_EQ(0, diff.status);
  EXPECT_EQ(
      "--- a/a_Anims.ini\n+++ b/a_Anims.ini\n@@ -1,4 +1,7 @@\n \r\n+[a_80_run]\r\n"
      "+//new anim\r\n+\r\n [a_80_walk]\r\n //new anim\r\n \r\n"
      "--- a/anims/bs.ini\n+++ b/anims/bs.ini\n@@ -1,2 +1,3 @@\n+\r\n [x]\r\n \r\n",
      diff.rawOut);
  const ToolResult list = RunTool(game.path(), {"-n", "-l"});
  EXPECT_EQ(0, list.status);
  EXPECT_EQ(Native("a_Anims.ini\nanims/bs.ini\n"), list.out);
}

}  // namespace
