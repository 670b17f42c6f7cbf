// How a diff, a list and --files name a file: QuotedName's escapes, and PathNamer on a disk that
// cannot tell final paths (the memory disk), where the names come from the -C directories alone.
#include "driver/shown_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/relative_path.h"
#include "tests/memory_file_system.h"

namespace driver {
namespace {

struct QuoteCase {
  std::string name;
  bool backslashes;
  std::string quoted;
};

TEST(QuotedNameTest, QuotesAsGitDoes) {
  const std::vector<QuoteCase> cases = {
      {"plain.ini", true, "plain.ini"},
      {"with blank.ini", true, "with blank.ini"},
      {"caf\xe9.ini", true, "caf\xe9.ini"},  // a high byte is no control byte
      {"a\tb", false, "\"a\\tb\""},
      {"a\nb\r", false, "\"a\\nb\\r\""},
      {"say \"hi\"", false, "\"say \\\"hi\\\"\""},
      {"a\\b", true, "\"a\\\\b\""},
      {"a\\b", false, "a\\b"},
      {"\x01\x1f\x7f", false, "\"\\001\\037\\177\""},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.quoted, QuotedName(c.name, c.backslashes));
  }
}

struct NameCase {
  std::vector<std::string> directories;
  std::string path;
  std::string relative;
  bool inside;
};

TEST(PathNamerTest, NamesFromTheDirectoriesWhereNoFinalPathIsToBeHad) {
  const std::vector<NameCase> cases = {
      {{}, ".\\a_Anims.ini", "a_Anims.ini", true},
      {{}, ".\\anims\\IdlAnims.ini", "anims/IdlAnims.ini", true},
      {{"game"}, ".\\a_Anims.ini", "game/a_Anims.ini", true},
      {{"outer", "game"}, "a_Anims.ini", "outer/game/a_Anims.ini", true},
      {{"outer", "../other"}, "a_Anims.ini", "other/a_Anims.ini", true},
      {{"game"}, "..\\shared.ini", "shared.ini", true},
      {{".."}, "a_Anims.ini", "../a_Anims.ini", false},
      {{"game"}, "..\\..\\shared.ini", "../shared.ini", false},
  };
  testing_support::MemoryFileSystem disk;
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.path);
    const PathNamer namer(disk, disk.FinalPath("."), c.directories);
    bool inside = !c.inside;
    EXPECT_EQ(c.relative, namer.Relative(c.path, &inside));
    EXPECT_EQ(c.inside, inside);
  }
}

// A list's line: this system's separator, and quotes where a name would break the line.
TEST(PathNamerTest, ListNamesUseTheSystemsSeparator) {
  testing_support::MemoryFileSystem disk;
  const PathNamer namer(disk, "", {"game"});
  const std::string sep(1, platform::NativeSeparator());
  EXPECT_EQ("game" + sep + "anims" + sep + "IdlAnims.ini", namer.ListName("anims\\IdlAnims.ini"));
  // Once quoted, a backslash separator is escaped like any other.
  const std::string quotedSep = sep == "\\" ? "\\\\" : sep;
  EXPECT_EQ("\"game" + quotedSep + "a\\tb.ini\"", namer.ListName("a\tb.ini"));
}

}  // namespace
}  // namespace driver
