// --checkout through the real binary on Linux: a fake command (a script that logs its arguments
// and makes them writable) gets the read-only files that the run would change, once, as whole
// arguments; a failing or missing command stops the run before any write; a dry run names the
// files and runs nothing; the environment's command, and the option over it; a watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// After "LOG=...": logs "call" and then each argument on a line of its own, and makes the
// arguments writable.
const char kFakeCheckout[] =
    "echo call >> \"$LOG\"\n"
    "for f in \"$@\"; do printf '%s\\n' \"$f\" >> \"$LOG\"; chmod u+w \"$f\"; done\n";

// A game whose a_Anims.ini would change and is read-only, b_Anims.ini is read-only and would not
// change, c_Anims.ini would change and is writable, and as_Anims.ini is not there yet.
struct CheckoutGame {
  ScopedTempDir dir;
  std::string script, log, failing;
  CheckoutGame() {
    for (const char* name : kParameterFiles) WriteFileBytes(dir / name, "\r\n");
    fs::remove(dir / "as_Anims.ini");
    Touch(dir / "actors/no_sym/a_80/a_80_run.anm");
    Touch(dir / "actors/no_sym/c_lie/c_lie_nap.anm");
    Touch(dir / "actors/sub_anim/i1_look.anm");
    log = dir / "checkout.log";
    script = dir / "fake checkout.sh";
    WriteFileBytes(script, "#!/bin/sh\nLOG='" + log + "'\n" + kFakeCheckout);
    failing = dir / "failing.sh";
    WriteFileBytes(failing, "#!/bin/sh\nexit 3\n");
    chmod(script.c_str(), 0755);
    chmod(failing.c_str(), 0755);
    GiveToUnprivileged(dir.path());
    chmod((dir / "a_Anims.ini").c_str(), 0444);
    chmod((dir / "b_Anims.ini").c_str(), 0444);
  }
  // The command that runs the fake script, quoted as a shell would take it.
  std::string Command() const { return "'" + script + "'"; }
  RunOptions Unprivileged(std::vector<std::pair<std::string, std::string>> environment = {}) {
    RunOptions options;
    options.unprivileged = true;
    options.environment = std::move(environment);
    return options;
  }
};

TEST(CheckoutTest, OnlyTheReadOnlyFilesThatWouldChangeArePassedOnce) {
  CheckoutGame game;
  const ToolResult result =
      RunTool(game.dir.path(), {"-q", "--checkout", game.Command()}, game.Unprivileged());
  EXPECT_EQ(0, result.status) << result.out << result.err;
  EXPECT_EQ("call\na_Anims.ini\n", ReadFileBytes(game.log));
  EXPECT_EQ("\r\n" + kRunBlock, ReadFileBytes(game.dir / "a_Anims.ini"));
  EXPECT_EQ("\r\n[c_lie_nap]\r\n//new anim\r\n\r\n", ReadFileBytes(game.dir / "c_Anims.ini"));
  EXPECT_EQ("\r\n", ReadFileBytes(game.dir / "b_Anims.ini"));
  EXPECT_EQ("\r\n", ReadFileBytes(game.dir / "as_Anims.ini"));
}

TEST(CheckoutTest, NamesWithBlanksAreSingleArgumentsFromTheStartingDirectory) {
  CheckoutGame game;
  MakeDirs(game.dir / "game");
  fs::rename(game.dir / "actors", game.dir / "game/actors");
  WriteFileBytes(game.dir / "game/AddAnims.cfg", "[a_Anims.ini file]\r\nmy anims\\a anims.ini\r\n");
  WriteFileBytes(game.dir / "game/my anims/a anims.ini", "\r\n");
  GiveToUnprivileged(game.dir.path());
  chmod((game.dir / "game/my anims/a anims.ini").c_str(), 0444);
  const ToolResult result = RunTool(
      game.dir.path(), {"-q", "-C", "game", "--checkout", game.Command() + " --flag 'two words'"},
      game.Unprivileged());
  EXPECT_EQ(0, result.status) << result.out << result.err;
  EXPECT_EQ("call\n--flag\ntwo words\ngame/my anims/a anims.ini\n", ReadFileBytes(game.log));
  EXPECT_EQ("\r\n" + kRunBlock, ReadFileBytes(game.dir / "game/my anims/a anims.ini"));
}

TEST(CheckoutTest, AFailedCommandLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::string command;
    std::string reason;
  };
  CheckoutGame probe;
  const Case cases[] = {
      {"non-zero status", "'" + probe.failing + "' edit", "exit status 3"},
      {"not found", "/no/such/checkout-tool edit", "No such file or directory"},
      {"unclosed quote", "p4 'edit", "unclosed quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutGame game;
    const std::string command =
        c.command == cases[0].command ? "'" + game.failing + "' edit" : c.command;
    const Files before = SnapshotFiles(game.dir.path());
    const ToolResult result =
        RunTool(game.dir.path(), {"-q", "--checkout", command}, game.Unprivileged());
    EXPECT_EQ(255, result.status);
    EXPECT_EQ("AddAnims: checkout command failed (" + c.reason + "): " + command + "\n",
              result.err);
    EXPECT_EQ(before, SnapshotFiles(game.dir.path()));
  }
}

TEST(CheckoutTest, ADryRunNamesTheFilesAndRunsNothing) {
  for (const Args& mode : {Args{"-n"}, Args{"--check"}}) {
    SCOPED_TRACE(mode[0]);
    CheckoutGame game;
    const Files before = SnapshotFiles(game.dir.path());
    Args args = mode;
    args.insert(args.end(), {"-q", "--checkout", game.Command()});
    const ToolResult result = RunTool(game.dir.path(), args, game.Unprivileged());
    EXPECT_EQ(mode[0] == "-n" ? 0 : 1, result.status) << result.err;
    EXPECT_EQ(
        "Would change <.\\a_Anims.ini>, new blocks: 1\n"
        "Would change <.\\c_Anims.ini>, new blocks: 1\n"
        "Would change <.\\as_Anims.ini>, new blocks: 0\n"
        "Would change <.\\IdlAnims.ini>, new blocks: 1\n"
        "Would check out <a_Anims.ini>\n",
        result.out);
    EXPECT_EQ(before, SnapshotFiles(game.dir.path()));
  }
}

TEST(CheckoutTest, TheEnvironmentNamesTheCommandAndTheOptionWins) {
  {
    CheckoutGame game;
    const ToolResult result = RunTool(game.dir.path(), {"-q"},
                                      game.Unprivileged({{"ADDANIMS_CHECKOUT", game.Command()}}));
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ("call\na_Anims.ini\n", ReadFileBytes(game.log));
  }
  {
    CheckoutGame game;
    const ToolResult result =
        RunTool(game.dir.path(), {"-q", "--checkout", game.Command()},
                game.Unprivileged({{"ADDANIMS_CHECKOUT", "'" + game.failing + "'"}}));
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ("call\na_Anims.ini\n", ReadFileBytes(game.log));
  }
  {
    // Without a command the read-only file is refused as it always was.
    CheckoutGame game;
    const ToolResult result = RunTool(game.dir.path(), {"-q"}, game.Unprivileged());
    EXPECT_EQ(255, result.status);
    EXPECT_EQ("<missing>", ReadFileBytes(game.log));
  }
}

}  // namespace
