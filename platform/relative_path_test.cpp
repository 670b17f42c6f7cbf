/*
 * Runs RelativePath over a table of base and path pairs and checks both the returned text and the
 * inside flag. Each system compiles its own table, because separators, case rules and roots
 * differ, and one loop serves both.
 */
#include "platform/relative_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RelativeCase {
  std::string base, path;
  std::string relative;
  bool inside;
};

TEST(RelativePathTest, PathsSeenFromTheStartingDirectory) {
#ifdef _WIN32
  const std::vector<RelativeCase> cases = {
      {"C:\\game", "C:\\game\\a_Anims.ini", "a_Anims.ini", true},
      {"C:\\game", "c:\\GAME\\anims\\bs.ini", "anims/bs.ini", true},
      {"C:\\game\\", "C:\\game", "", true},
      {"C:\\game", "C:\\shared.ini", "../shared.ini", false},
      {"C:\\game", "D:\\game\\a.ini", "D:\\game\\a.ini", false},
      {"\\\\server\\share\\game", "\\\\other\\share\\a.ini", "\\\\other\\share\\a.ini", false},
      // Either separator.
      {"C:\\g", "C:\\g/x\\y.ini", "x/y.ini", true},
  };
#else
  // From "/tmp/game/sub" to "/etc/x.ini" no component matches, so three ".." come before
  // "etc/x.ini". The base "/" has no components at all, so every absolute path counts as inside
  // it.
  const std::vector<RelativeCase> cases = {
      {"/tmp/game", "/tmp/game/a_Anims.ini", "a_Anims.ini", true},
      {"/tmp/game/", "/tmp/game//anims/bs.ini", "anims/bs.ini", true},
      {"/tmp/game", "/tmp/game", "", true},
      {"/tmp/game", "/tmp/Game/a.ini", "../Game/a.ini", false},
      {"/tmp/game/sub", "/etc/x.ini", "../../../etc/x.ini", false},
      {"/", "/a b/x\ty.ini", "a b/x\ty.ini", true},
      // "\\" is a byte of a name here.
      {"/tmp", "/tmp/a\\b.ini", "a\\b.ini", true},
  };
#endif
  for (const RelativeCase& c : cases) {
    SCOPED_TRACE(c.base + " -> " + c.path);
    // Starts as the opposite of the expected value, so a call that never sets the flag fails.
    bool inside = !c.inside;
    EXPECT_EQ(c.relative, platform::RelativePath(c.base, c.path, &inside));
    EXPECT_EQ(c.inside, inside);
  }
}

}  // namespace
