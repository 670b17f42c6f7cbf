/*
 * Checks name ordering and wildcard matching on plain strings, and path lookup, listing and file
 * identity against a real directory tree. The string tests need no files, while each disk test
 * first makes its own work directory and then fills it through relative paths. Held names are
 * written with backslashes and in other case than the files, so that a lookup has to bridge both.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/code_page.h"
#include "platform/real_file_system.h"
#include "tests/test_support.h"

namespace platform {
namespace {

using testing_support::ScopedWorkDir;
using testing_support::Touch;

TEST(PathsTest, SortsLikeNtfs) {
  // The order of the first differing byte decides: "ab.anm" precedes "a_b.anm" as B is 0x42 and
  // "_" 0x5f. "\xe9.anm" comes last only if bytes compare unsigned; as a signed char 0xe9 would be
  // -23 and come first.
  std::vector<std::string> names = {"b.anm",  "a_b.anm",  "ab.anm", "A.anm", "a.anm",
                                    "a.anmx", "\xe9.anm", "Z.anm",  "_.anm", "0.anm"};
  std::sort(names.begin(), names.end(), NtfsLess);
  // Letters compare as capitals, so "_" (0x5f) sorts after every letter; ties go by raw bytes.
  const std::vector<std::string> expected = {"0.anm",   "A.anm", "a.anm", "a.anmx", "ab.anm",
                                             "a_b.anm", "b.anm", "Z.anm", "_.anm",  "\xe9.anm"};
  EXPECT_EQ(expected, names);
}

// Without lead bytes in the code page, masks of "*" and an ending take the shortcut, and "a?" and
// "a*c" the backtracking loop. "[" and "{", like "@" and "`", differ by 0x20 just as a letter's
// two cases do, so folding case by that bit alone would wrongly match them.
TEST(PathsTest, MatchesWildcards) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"walk.anm", "*.anm", true},
      {"WALK.ANM", "*.anm", true},
      {".anm", "*.anm", true},
      {"a.b.anm", "*.anm", true},
      {"x.anmx", "*.anm", false},
      {"anm", "*.anm", false},
      {".", "*", false},
      {"..", "*", false},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"abc", "a*c", true},
      {"abcd", "a*c", false},
      // "*" and an ending, as the scan's masks are: the ending ignoring case, nothing else.
      {"Walk.AnM", "*.aNm", true},
      {"walk.anl", "*.anm", false},
      {"a.anm", "*x.anm", false},
      {"x[", "*{", false},
      {"x@", "*`", false},
      {"", "*", true},
      {"a.anm", "*", true},
      {"a.anm", "*a.anm", true},
      {"b", "*ab", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.matches, MatchesWildcard(c.name, c.mask)) << c.name;
}

// Code page 932: "\x83\x53" (ゴ) is one character, and its second byte no "S".
TEST(PathsTest, DoubleByteCharactersMatchWhole) {
  if (!IsLeadByte('\x83')) GTEST_SKIP() << "needs a double-byte ANSI code page (932)";
  EXPECT_TRUE(MatchesWildcard("a_80_\x83\x53.anm", "*.anm"));
  EXPECT_TRUE(MatchesWildcard("\x83\x53", "?"));
  EXPECT_FALSE(MatchesWildcard("\x83\x53", "??"));
  // The second byte, 0x53, is an ASCII "S", so a bytewise look at the ending would match.
  EXPECT_FALSE(MatchesWildcard("\x83\x53", "*s"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("\x83\x41", "\x83\x61"));
  EXPECT_TRUE(NtfsLess("\x83\x41", "\x83\x61"));
  // The second byte here is 0x5c, the backslash's own code, and must not be taken for a separator.
  EXPECT_EQ(std::string::npos, FindLastOf("\x95\x5c.ini", "\\"));
  EXPECT_TRUE(IsTrailByte("\x83\x53", 1));
}

TEST(PathsTest, ResolvesComponentsIgnoringCase) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  Touch("Actors/No_Sym/A_80/x.anm");
  Touch("A_ANIMS.INI");
  Touch("sub/b.ini");
  struct Case {
    const char* held;
    const char* resolved;
  } cases[] = {
      {".\\a_Anims.ini", "./A_ANIMS.INI"},
      {".\\actors\\no_sym\\a_80", "./Actors/No_Sym/A_80"},
      {"actors/no_sym/a_80/X.ANM", "Actors/No_Sym/A_80/x.anm"},
      {".\\sub\\b.ini", "./sub/b.ini"},
      {".\\new\\file.ini", "./new/file.ini"},
      {"", ""},
  };
#ifdef _WIN32
  // The file system itself ignores case and takes either separator: names stay as written.
  for (const Case& c : cases) EXPECT_EQ(c.held, disk.ResolvePath(c.held)) << c.held;
#else
  // Components found on disk take the disk's spelling; missing ones, as in "new/file.ini", keep
  // their own, with the separators still turned.
  for (const Case& c : cases) EXPECT_EQ(c.resolved, disk.ResolvePath(c.held)) << c.held;
#endif
}

TEST(PathsTest, FindsEntriesOfOneDirectoryInOrder) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  for (const char* name : {"b.anm", "A.ANM", "c.anmx", "d.txt", ".anm", "sub/e.anm"})
    Touch(std::string("Actors/Sub_Anim/") + name);
  // A directory whose name fits the mask is listed like a file, while "sub/e.anm" lies a level
  // deeper and is not.
  testing_support::MakeDirs("Actors/Sub_Anim/extra.anm");
  EXPECT_EQ((std::vector<std::string>{".anm", "A.ANM", "b.anm", "extra.anm"}),
            disk.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ(std::vector<std::string>{}, disk.FindEntries(".\\actors\\missing\\*.anm").Strings());
}

// An empty search result alone cannot tell an empty directory from a missing one.
TEST(PathsTest, CanSearchOnlyADirectoryThatIsThere) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  Touch("Actors/Sub_Anim/a.anm");
  testing_support::MakeDirs("Actors/Empty");
  const struct {
    const char* held;
    bool searchable;
  } cases[] = {
      {".\\actors\\sub_anim", true},
      {".\\actors\\empty", true},
      {"actors/empty/", true},
      {".\\actors\\missing", false},
      {".\\actors\\sub_anim\\a.anm", false},
      {".\\actors\\missing\\deeper", false},
  };
  // A trailing separator does no harm, and a path that names a file is not searchable.
  for (const auto& c : cases) EXPECT_EQ(c.searchable, disk.CanSearch(c.held)) << c.held;
}

TEST(PathsTest, SameFileThroughCaseAndLinks) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  Touch("a.ini");
  EXPECT_TRUE(disk.SameFile(".\\a.ini", "A.INI"));
  // Neither name exists, so they have to be matched as names rather than by what is on disk.
  EXPECT_TRUE(disk.SameFile("new.ini", ".\\NEW.ini"));
  EXPECT_FALSE(disk.SameFile("a.ini", "b.ini"));
}

}  // namespace
}  // namespace platform
