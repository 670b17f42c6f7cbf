// A checked-out tree whose parameter files lead out of the game directory: a symlink out of the
// tree, a dangling one, a configured ".." name and an absolute one. Without --allow-outside no
// mode writes or creates a file outside the game, each says which file it left, and the dry runs
// say what the real run does; with it (or ADDANIMS_ALLOW_OUTSIDE) the files are written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A name from the game directory, as the run shows it.
std::string Shown(std::string name) {
  for (char& c : name) {
    if (c == '/') c = kSeparator;
  }
  return name;
}

// The game below root, each of its four outside files with a new anim of its own to add.
std::string MakeTree(const std::string& root) {
  const std::string game = root + "/game";
  for (const char* name : kParameterFiles) WriteFileBytes(game + "/" + name, "\r\n");
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/no_sym/b_50/b_50_run.anm");
  Touch(game + "/actors/no_sym/c_lie/c_lie_run.anm");
  Touch(game + "/actors/no_sym/d_stand/d_stand_run.anm");
  Touch(game + "/actors/sub_anim/i1_look.anm");
  WriteFileBytes(root + "/.bashrc", "echo hello\n");
  WriteFileBytes(root + "/shared.ini", "\r\n[c_lie_old]\r\n\r\n");
  WriteFileBytes(root + "/absolute.ini", "\r\n[d_stand_old]\r\n\r\n");
  std::string config;
#ifndef _WIN32  // symbolic links need rights of their own on Windows
  fs::remove(game + "/a_Anims.ini");
  fs::remove(game + "/b_Anims.ini");
  fs::create_symlink("../.bashrc", game + "/a_Anims.ini");
  MakeDirs(root + "/autostart");
  fs::create_symlink("../autostart/evil.desktop", game + "/b_Anims.ini");
#endif
  config += "[c_Anims.ini file]\r\n..\\shared.ini\r\n";
  config += "[d_Anims.ini file]\r\n" + root + "/absolute.ini\r\n";
  WriteFileBytes(game + "/AddAnims.cfg", config);
  return game;
}

// The outside files in type order, as the run names them.
std::vector<std::string> OutsideNames() {
  std::vector<std::string> names;
#ifndef _WIN32
  names = {"../.bashrc", "../autostart/evil.desktop"};
#endif
  names.push_back(Shown("../shared.ini"));
  names.push_back(Shown("../absolute.ini"));
  return names;
}

std::string Refusals() {
  std::string lines;
  for (const std::string& name : OutsideNames())
    lines += "AddAnims: " + name +
             " lies outside the game directory: not written (--allow-outside writes it)\n";
  return lines;
}

// The lines of text that say a refusal, in their order.
std::string RefusalLines(const std::string& text) {
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line)) {
    if (line.find("lies outside the game directory") != std::string::npos) found += line + "\n";
  }
  return found;
}

// Every file of the tree that is not in the game.
Files Outside(const std::string& root) {
  Files files = SnapshotFiles(root);
  for (auto it = files.begin(); it != files.end();) {
    it = it->first.rfind("game/", 0) == 0 ? files.erase(it) : std::next(it);
  }
  return files;
}

struct Mode {
  const char* name;
  Args args;
  bool dry;
  int allowedStatus;  // with --allow-outside
};

const std::vector<Mode>& Modes() {
  static const std::vector<Mode> modes = {
      {"a real run", {}, false, 0},    {"a real run with -l", {"-l"}, false, 0},
      {"-n", {"-n"}, true, 0},         {"--check", {"--check"}, true, 1},
      {"--diff", {"--diff"}, true, 0}, {"-n -l", {"-n", "-l"}, true, 0},
  };
  return modes;
}

TEST(OutsideGameTest, NoModeWritesOutsideTheGameAndEachSaysWhichFileItLeft) {
  for (const Mode& mode : Modes()) {
    SCOPED_TRACE(mode.name);
    ScopedTempDir root;
    const std::string game = MakeTree(root.path());
    const Files outsideBefore = Outside(root.path());
    const Files gameBefore = SnapshotFiles(game);
    const ToolResult run = RunTool(game, mode.args);
    EXPECT_EQ(255, run.status) << run.out << run.err;
    EXPECT_EQ(Refusals(), RefusalLines(run.err)) << run.err;
    EXPECT_EQ("", RefusalLines(run.out));
    EXPECT_EQ(outsideBefore, Outside(root.path()));
    EXPECT_FALSE(fs::exists(root / "autostart/evil.desktop"));
    EXPECT_FALSE(HasTemporaryFile(root.path()));
    if (mode.dry) {
      EXPECT_EQ(gameBefore, SnapshotFiles(game));
      // Nothing of a file that is not written shows as a change.
      for (const char* left : {"bashrc", "evil", "shared", "absolute"})
        EXPECT_EQ(std::string::npos, run.out.find(left)) << run.out;
    } else {
      // The files inside are written as ever.
      EXPECT_EQ("\r\n[i1_look]\r\n//new anim\r\n\r\n", ReadFileBytes(game + "/IdlAnims.ini"));
    }
  }
}

TEST(OutsideGameTest, AllowOutsideWritesThemInEveryModeAsTheDryRunsSay) {
  for (const Mode& mode : Modes()) {
    SCOPED_TRACE(mode.name);
    ScopedTempDir root;
    const std::string game = MakeTree(root.path());
    const Files outsideBefore = Outside(root.path());
    Args args = mode.args;
    args.push_back("--allow-outside");
    const ToolResult run = RunTool(game, args);
    EXPECT_EQ(mode.allowedStatus, run.status) << run.out << run.err;
    EXPECT_EQ("", RefusalLines(run.err + run.out));
    if (mode.dry) {
      EXPECT_EQ(outsideBefore, Outside(root.path()));
      if (mode.args == Args{"-n"}) {
        // The four files with a new anim (on Windows a_ and b_ are plain files) and the idle file.
        size_t changes = 0;
        for (size_t at = 0; (at = run.out.find("Would change <", at)) != std::string::npos; ++at)
          ++changes;
        EXPECT_EQ(5u, changes) << run.out;
      }
      continue;
    }
    EXPECT_EQ("\r\n[c_lie_old]\r\n\r\n[c_lie_run]\r\n//new anim\r\n\r\n",
              ReadFileBytes(root / "shared.ini"));
    EXPECT_EQ("\r\n[d_stand_old]\r\n\r\n[d_stand_run]\r\n//new anim\r\n\r\n",
              ReadFileBytes(root / "absolute.ini"));
#ifndef _WIN32
    // What is no block or comment of a file that was never a parameter file is dropped.
    EXPECT_EQ("\r\n[a_80_run]\r\n//new anim\r\n\r\n", ReadFileBytes(root / ".bashrc"));
    EXPECT_EQ("\r\n[b_50_run]\r\n//new anim\r\n\r\n",
              ReadFileBytes(root / "autostart/evil.desktop"));
#endif
  }
}

#ifndef _WIN32
// Set for the runs of one scope, as a studio sets it for every run.
class ScopedAllowOutside {
 public:
  explicit ScopedAllowOutside(const char* value) { setenv("ADDANIMS_ALLOW_OUTSIDE", value, 1); }
  ~ScopedAllowOutside() { unsetenv("ADDANIMS_ALLOW_OUTSIDE"); }
};

TEST(OutsideGameTest, TheEnvironmentAllowsAsTheOptionDoesAndZeroLeavesItOff) {
  struct Case {
    const char* value;
    Args args;
    int status;
    bool written;
  };
  for (const Case& c :
       {Case{"1", {}, 0, true}, Case{"yes", {"-n"}, 0, false}, Case{"0", {}, 255, false},
        Case{"", {}, 255, false}, Case{"0", {"--allow-outside"}, 0, true}}) {
    SCOPED_TRACE(std::string("ADDANIMS_ALLOW_OUTSIDE=") + c.value);
    ScopedTempDir root;
    const std::string game = MakeTree(root.path());
    const Files outsideBefore = Outside(root.path());
    const ScopedAllowOutside allow(c.value);
    const ToolResult run = RunTool(game, c.args);
    EXPECT_EQ(c.status, run.status) << run.out << run.err;
    EXPECT_EQ(c.status == 255 ? Refusals() : "", RefusalLines(run.err));
    EXPECT_EQ(!c.written, outsideBefore == Outside(root.path()));
  }
}
#endif

}  // namespace
