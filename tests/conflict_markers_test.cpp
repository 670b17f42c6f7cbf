// Git's conflict markers in a parameter file or AddAnims.cfg: the file is not read, in every mode,
// and nothing of its type is written; a line that only looks like a marker is read as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

struct MarkedFile {
  const char* name;   // the file that holds the marker
  const char* shown;  // its name in the messages
  const char* unreadable;
  bool idle;  // the eight standard files are written before the idle file is read
};

const MarkedFile kMarkedFiles[] = {
    {"a_Anims.ini", ".\\a_Anims.ini", "AnimParams file can not be read!!! <.\\a_Anims.ini>\n",
     false},
    {"IdlAnims.ini", ".\\IdlAnims.ini", "AnimParams file can not be read!!! <.\\IdlAnims.ini>\n",
     true},
    {"AddAnims.cfg", "AddAnims.cfg", "Configuration file can not be read!!! <AddAnims.cfg>\n",
     false},
};

// Each marker on line 3 of a file that is otherwise well formed.
std::string WithMarker(const MarkedFile& file, const std::string& marker) {
  if (std::string(file.name) == "AddAnims.cfg")
    return "[a_Anims.ini file]\r\n.\\a_Anims.ini\r\n" + marker + "\r\n";
  return "\r\n[i1_walk]\r\n" + marker + "\r\nspeed=1\r\n\r\n";
}

TEST(ConflictMarkersTest, AMarkedFileIsNotReadInAnyMode) {
  const std::vector<std::string> markers = {"<<<<<<< HEAD", "=======", ">>>>>>> feature",
                                            "<<<<<<< ours"};
  const std::vector<Args> modes = {{}, {"-n"}, {"--check"}, {"--diff"}, {"-q"}};
  for (const MarkedFile& file : kMarkedFiles) {
    for (const std::string& marker : markers) {
      for (const Args& mode : modes) {
        SCOPED_TRACE(std::string(file.name) + " / " + marker + " / " +
                     (mode.empty() ? "run" : mode[0]));
        ScopedTempDir dir;
        MakeSmallGame(dir);
        WriteFileBytes(dir / file.name, WithMarker(file, marker));
        const Files before = SnapshotFiles(dir.path());
        const ToolResult result = RunTool(dir.path(), mode);
        EXPECT_EQ(255, result.status);
        EXPECT_NE(std::string::npos, result.err.find(std::string("AddAnims: ") + file.shown +
                                                     ": unresolved merge conflict (line 3): "
                                                     "resolve it, then run again\n"))
            << result.err;
        const std::string& says = mode == Args{"--diff"} ? result.err : result.out;
        EXPECT_NE(std::string::npos, says.find(file.unreadable)) << says;
        const Files after = SnapshotFiles(dir.path());
        EXPECT_EQ(before.at(file.name), after.at(file.name));
        // A standard file or the configuration stops the run before any write; the idle file
        // stops only its own.
        const bool dryRun = !mode.empty() && mode[0] != "-q";
        if (!file.idle || dryRun) {
          EXPECT_EQ(before, after);
        } else {
          EXPECT_NE(before.at("a_Anims.ini"), after.at("a_Anims.ini"));
        }
      }
    }
  }
}

TEST(ConflictMarkersTest, LinesThatOnlyLookLikeMarkersAreRead) {
  const std::vector<std::string> nearMisses = {
      "<<<<<<<x", "==", "========", "=======x", ">>>>>>>", " <<<<<<< HEAD", "<<<<<<"};
  for (const MarkedFile& file : kMarkedFiles) {
    for (const std::string& line : nearMisses) {
      SCOPED_TRACE(std::string(file.name) + " / " + line);
      ScopedTempDir dir;
      MakeSmallGame(dir);
      WriteFileBytes(dir / file.name, WithMarker(file, line));
      const ToolResult result = RunTool(dir.path(), {"-q"});
      EXPECT_EQ(0, result.status) << result.out;
      EXPECT_EQ("", result.err);
    }
  }
}

}  // namespace
