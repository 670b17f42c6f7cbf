// --diff and --list on the paths real teams have: an absolute -C, -C in other case or with a
// trailing dot or blank, names with blanks, tabs and newlines, symlinked files and directories,
// absolute configured names, a file outside the starting directory. Each tree runs for real, and
// its diff is applied with patch -p1 and with git apply in copies of the starting directory: the
// bytes must be the real run's. The list names the files the real run changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

namespace fs = std::filesystem;

// The files but the configuration, which may hold the tree's own absolute path.
Files WithoutConfig(Files files) {
  for (auto it = files.begin(); it != files.end();) {
    it = it->first.size() >= 12 && it->first.substr(it->first.size() - 12) == "AddAnims.cfg"
             ? files.erase(it)
             : std::next(it);
  }
  return files;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// True when the command, run in dir with the diff on its standard input, succeeded.
bool Apply(const std::string& command, const std::string& dir, const std::string& diff) {
  const ScopedTempDir elsewhere;
  const std::string file = elsewhere / "run.diff";
  WriteFileBytes(file, diff);
  const std::string line =
      "cd " + Quoted(dir) + " && " + command + " <" + Quoted(file) + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

// A small game in root/dir: one new plain anim, one idle anim, and a_Anims.ini with a block.
void MakeGame(const std::string& game) {
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/sub_anim/k1_wave.anm");
  WriteFileBytes(game + "/a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
}

struct Case {
  const char* name;
  std::string game;  // the game's directory below the root
  // Adds to the tree at root (the game already made); returns the arguments of the run.
  std::function<Args(const std::string& root)> setup;
  std::string outside = "";  // a file the run writes outside the root, or ""
};

std::vector<Case> Cases() {
  return {
      {"an absolute -C", "Game",
       [](const std::string& root) {
         return Args{"-C", root + "/Game"};
       }},
      {"-C in other case", "Game",
       [](const std::string&) {
         return Args{"-C", "GAME"};
       }},
      {"-C with a trailing dot", "Game",
       [](const std::string&) {
         return Args{"-C", "Game."};
       }},
      {"-C with a trailing blank", "Game", [](const std::string&) { return Args{"Game "}; }},
      {"-C with a newline", "Ga\nme",
       [](const std::string&) {
         return Args{"-C", "Ga\nme"};
       }},
      {"a configured name with a blank", "Game",
       [](const std::string& root) {
         WriteFileBytes(root + "/Game/AddAnims.cfg", "[b_Anims.ini file]\r\nMy Anims.ini\r\n");
         WriteFileBytes(root + "/Game/My Anims.ini", "\r\n[b_50_x]\r\n\r\n");
         Touch(root + "/Game/actors/no_sym/b_50/b_50_new.anm");
         return Args{"-C", "Game"};
       }},
      {"a configured name with a tab in a directory with a blank", "Game",
       [](const std::string& root) {
         WriteFileBytes(root + "/Game/AddAnims.cfg",
                        "[c_Anims.ini file]\r\nsub dir\\x\ty.ini\r\n"
                        "[d_Anims.ini file]\r\nsub dir\\q\"uote.ini\r\n");
         WriteFileBytes(root + "/Game/sub dir/x\ty.ini", "\r\n[c_lie_x]\r\n\r\n");
         Touch(root + "/Game/actors/no_sym/c_lie/c_lie_new.anm");
         return Args{"-C", "Game"};
       }},
      {"a symlinked parameter file", "Game",
       [](const std::string& root) {
         fs::remove(root + "/Game/a_Anims.ini");
         WriteFileBytes(root + "/Game/real/a.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
         fs::create_symlink("real/a.ini", root + "/Game/a_Anims.ini");
         return Args{"-C", "Game"};
       }},
      {"a parameter file that is a link to a name ending in a blank", "Game",
       [](const std::string& root) {
         fs::remove(root + "/Game/b_Anims.ini");
         fs::create_symlink("name ", root + "/Game/b_Anims.ini");
         return Args{"-C", "Game"};
       }},
      {"a configured file behind a symlinked directory", "Game",
       [](const std::string& root) {
         MakeDirs(root + "/Game/real");
         fs::create_directory_symlink("real", root + "/Game/link");
         WriteFileBytes(
             root + "/Game/AddAnims.cfg",
             "[IdlAnims.ini file]\r\nLINK\\Idl.ini\r\n[b_Anims.ini file]\r\nlink\\b.ini\r\n");
         WriteFileBytes(root + "/Game/real/b.ini", "\r\n[b_50_old]\r\n\r\n");
         return Args{"-C", "Game"};
       }},
      {"an absolute configured name inside the starting directory", "Game",
       [](const std::string& root) {
         WriteFileBytes(root + "/Game/AddAnims.cfg",
                        "[IdlAnims.ini file]\r\n" + root + "/Game/anims/IdlAnims.ini\r\n");
         MakeDirs(root + "/Game/anims");
         return Args{"-C", "Game"};
       }},
      {"a configured file outside the starting directory", "Game",
       [](const std::string& root) {
         WriteFileBytes(root + "/Game/AddAnims.cfg",
                        "[IdlAnims.ini file]\r\n" + root + "/../shared-" +
                            fs::path(root).filename().string() + ".ini\r\n");
         return Args{"--allow-outside", "-C", "Game"};
       },
       "shared"},
  };
}

// The tree at root, made for the case; returns the arguments of the run.
Args MakeTree(const Case& c, const std::string& root) {
  MakeGame(root + "/" + c.game);
  return c.setup(root);
}

TEST(DiffPathsTest, TheDiffAppliesWhereTheToolStartedAndTheListNamesTheFiles) {
  const bool havePatch = std::system("patch --version >/dev/null 2>&1") == 0;
  const bool haveGit = std::system("git --version >/dev/null 2>&1") == 0;
  if (!havePatch && !haveGit) GTEST_SKIP() << "neither patch nor git here";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The real run, and what it changed below the root.
    ScopedTempDir real;
    const Args args = MakeTree(c, real.path());
    const Files before = SnapshotFiles(real.path());
    const ToolResult reference = RunTool(real.path(), args);
    EXPECT_EQ(0, reference.status) << reference.out << reference.err;
    const Files after = SnapshotFiles(real.path());
    std::set<std::string> changed;
    for (const auto& [name, bytes] : after) {
      const auto old = before.find(name);
      if (old == before.end() || old->second != bytes) changed.insert(name);
    }
    std::string outsideFile;
    if (!c.outside.empty()) {
      outsideFile =
          real.path() + "/../shared-" + fs::path(real.path()).filename().string() + ".ini";
      ASSERT_TRUE(fs::exists(outsideFile));
      fs::remove(outsideFile);
    }

    // The diff, from a tree of its own made the same way.
    ScopedTempDir dry;
    const Args dryArgs = MakeTree(c, dry.path());
    Args diffArgs = dryArgs;
    diffArgs.insert(diffArgs.begin(), "--diff");
    const ToolResult diff = RunTool(dry.path(), diffArgs);
    EXPECT_EQ(0, diff.status) << diff.err;
    if (c.outside.empty()) {
      EXPECT_EQ(std::string::npos, diff.err.find("AddAnims:")) << diff.err;
    } else {
      EXPECT_NE(std::string::npos,
                diff.err.find("lies outside the starting directory: left out of the diff\n"))
          << diff.err;
      fs::remove(dry.path() + "/../shared-" + fs::path(dry.path()).filename().string() + ".ini");
    }
    const Files dryBefore = SnapshotFiles(dry.path());
    for (const auto& [tool, command] :
         {std::pair<bool, std::string>{havePatch, "patch -p1 -s"},
          std::pair<bool, std::string>{haveGit, "git apply --whitespace=nowarn"}}) {
      if (!tool) continue;
      SCOPED_TRACE(command);
      ScopedTempDir copy;
      MakeTree(c, copy.path());
      if (!c.outside.empty())
        fs::remove(copy.path() + "/../shared-" + fs::path(copy.path()).filename().string() +
                   ".ini");
      if (!Apply(command, copy.path(), diff.rawOut)) {
        ADD_FAILURE() << "the diff does not apply:\n" << diff.out;
        continue;
      }
      EXPECT_EQ(WithoutConfig(after), WithoutConfig(SnapshotFiles(copy.path())));
    }
    EXPECT_EQ(dryBefore, SnapshotFiles(dry.path()));

    // The list of a dry run: each file the real run changed, once, by a name that opens it.
    Args listArgs = dryArgs;
    listArgs.insert(listArgs.begin(), {"-n", "-l"});
    const ToolResult list = RunTool(dry.path(), listArgs);
    EXPECT_EQ(0, list.status);
    std::set<std::string> listed;
    std::string names = list.out;
    for (size_t at = 0; at < names.size();) {
      const size_t end = names.find('\n', at);
      std::string name = names.substr(at, end - at);
      at = end + 1;
      if (name.size() >= 2 && name.front() == '"') {
        // A quoted name: the only escapes here are \n, \t and \".
        std::string plain;
        for (size_t i = 1; i + 1 < name.size(); ++i) {
          if (name[i] == '\\' && i + 2 < name.size()) {
            const char e = name[++i];
            plain += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          } else {
            plain += name[i];
          }
        }
        name = plain;
      }
      if (name.rfind("../", 0) == 0) continue;  // the file outside
      EXPECT_TRUE(listed.insert(name).second) << name;
    }
    // Where the list breaks a name in two, this sees a name that is not there.
    EXPECT_EQ(changed, listed) << list.out;
  }
}

}  // namespace
