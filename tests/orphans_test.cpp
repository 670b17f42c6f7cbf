// --orphans and --prune through the real binary: which blocks count as orphans, what each option
// prints and writes, the exit statuses, and --prune --diff applied with patch.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

// A small game in which every file is up to date: the nine files are there, the idle one with the
// block of the one idle anim.
struct Tree {
  std::vector<std::string> anims;  // .anm files, below actors/
  std::vector<std::string> dirs;   // empty source directories, below actors/
  Files files;                     // parameter files that differ from the up-to-date ones
};

Files UpToDateFiles() {
  Files files;
  for (const char* name : {"a", "b", "c", "d", "as", "bs", "cs", "ds"})
    files[std::string(name) + "_Anims.ini"] = "\r\n";
  files["IdlAnims.ini"] = "\r\n[k1_wave]\r\n//new anim\r\n\r\n";
  return files;
}

void MakeTree(const std::string& game, const Tree& tree) {
  Touch(game + "/actors/sub_anim/k1_wave.anm");
  for (const std::string& anim : tree.anims) Touch(game + "/actors/" + anim);
  for (const std::string& dir : tree.dirs) MakeDirs(game + "/actors/" + dir);
  Files files = UpToDateFiles();
  for (const auto& [name, bytes] : tree.files) files[name] = bytes;
  for (const auto& [name, bytes] : files) WriteFileBytes(game + "/" + name, bytes);
}

// a_80_run.anm renamed to a_80_sprint.anm: its untouched block, and one that someone gave a line.
const Tree kRenamed = {
    {"no_sym/a_80/a_80_sprint.anm"},
    {},
    {{"a_Anims.ini", "\r\n[a_80_old]\r\nspeed=2\r\n\r\n[a_80_run]\r\n//new anim\r\n\r\n"}}};
// The same after a run with --prune: only the hand-edited orphan is left.
const Tree kKept = {
    {"no_sym/a_80/a_80_sprint.anm"},
    {},
    {{"a_Anims.ini", "\r\n[a_80_old]\r\nspeed=2\r\n\r\n[a_80_sprint]\r\n//new anim\r\n\r\n"}}};
// A name that differs from its block's id only in case.
const Tree kCaseChanged = {
    {"no_sym/a_80/a_80_Run.anm"}, {}, {{"a_Anims.ini", "\r\n[a_80_run]\r\n//new anim\r\n\r\n"}}};
// Only a .anm file names a block, whatever the case of its extension or of its name.
const Tree kExtension = {{"no_sym/a_80/a_80_run.ANM", "no_sym/a_80/a_80_txt.txt"},
                         {},
                         {{"a_Anims.ini",
                           "\r\n[A_80_RUN]\r\n//new anim\r\n\r\n"
                           "[a_80_txt]\r\n//new anim\r\n\r\n"}}};
// a_80_runs.anm is skipped by the run but names its block; of the orphans, only the one with the
// symmetric type's own two lines is untouched.
const Tree kSymmetric = {{"symmetry/a_80/a_80_runs.anm"},
                         {},
                         {{"as_Anims.ini",
                           "\r\n[a_80_gone]\r\n//new anim\r\nsymmetric=true\r\n\r\n"
                           "[a_80_half]\r\n//new anim\r\n\r\n"
                           "[a_80_runs]\r\n//new anim\r\nsymmetric=true\r\n\r\n"
                           "[a_80_swap]\r\nsymmetric=true\r\n//new anim\r\n\r\n"}}};
// Orphans that are not the tool's new blocks, nor hold lines of their own but one: an empty block,
// and a new anim's line twice.
const Tree kEmptyBlock = {
    {},
    {"no_sym/a_80"},
    {{"a_Anims.ini", "\r\n[a_80_x]\r\n\r\n[a_80_y]\r\n//new anim\r\n//new anim\r\n\r\n"}}};
// No actors/no_sym/b_50: nothing can be told of its blocks. An empty c_lie holds no anim at all.
const Tree kMissingDir = {{}, {}, {{"b_Anims.ini", "\r\n[b_50_jump]\r\n//new anim\r\n\r\n"}}};
const Tree kEmptyDir = {
    {}, {"no_sym/c_lie"}, {{"c_Anims.ini", "\r\n[c_lie_x]\r\n//new anim\r\n\r\n"}}};
// The idle file, and a last block without its line feed, which the write gives back. The reader
// also keeps that last line as a comment line, as it does for any block that ends the file.
const Tree kIdle = {
    {},
    {},
    {{"IdlAnims.ini", "\r\n[k2_gone]\r\n//new anim\r\n\r\n[k1_wave]\r\n//new anim\r\n\r\n"}}};
const Tree kNoLastLineFeed = {
    {"no_sym/d_stand/d_stand_up.anm"},
    {},
    {{"d_Anims.ini", "\r\n[d_stand_up]\r\n//new anim\r\n\r\n[d_stand_x]\r\n//new anim"}}};

const std::string kRun = "Adding standard anims\n\n\nAdding idle anims\n\nEnd.\n";
const std::string kDone = "Dry run: no file was written.\n";

TEST(OrphansTest, ListedKeptAndPrunedThroughTheBinary) {
  struct Case {
    const char* name;
    const Tree& tree;
    Args args;
    std::string out;
    int status;
    Files written;  // the files that the run changes, with their bytes
  } cases[] = {
      {"renamed, nothing removed without --prune",
       kRenamed,
       {},
       "Adding standard anims\nAnimId <a_80_sprint> \tadded.\n\n\nAdding idle anims\n\nEnd.\n",
       0,
       {{"a_Anims.ini",
         "\r\n[a_80_old]\r\nspeed=2\r\n\r\n[a_80_run]\r\n//new anim\r\n\r\n"
         "[a_80_sprint]\r\n//new anim\r\n\r\n"}}},
      {"renamed, listed",
       kRenamed,
       {"--orphans"},
       "Adding standard anims\nAnimId <a_80_sprint> \tadded.\n\n\nAdding idle anims\n\nEnd.\n"
       "Would change <.\\a_Anims.ini>, new blocks: 1\n"
       "Orphan block <a_80_old> in <.\\a_Anims.ini>\n"
       "Orphan block <a_80_run> in <.\\a_Anims.ini>\n" +
           kDone,
       0,
       {}},
      {"renamed, checked",
       kRenamed,
       {"--check", "--orphans"},
       "Adding standard anims\nAnimId <a_80_sprint> \tadded.\n\n\nAdding idle anims\n\nEnd.\n"
       "Would change <.\\a_Anims.ini>, new blocks: 1\n"
       "Orphan block <a_80_old> in <.\\a_Anims.ini>\n"
       "Orphan block <a_80_run> in <.\\a_Anims.ini>\n" +
           kDone,
       1,
       {}},
      {"renamed, pruned",
       kRenamed,
       {"--prune"},
       "Adding standard anims\nAnimId <a_80_sprint> \tadded.\n"
       "Kept orphan block <a_80_old> in <.\\a_Anims.ini>: it holds lines of its own\n"
       "Pruned orphan block <a_80_run> from <.\\a_Anims.ini>\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {{"a_Anims.ini", "\r\n[a_80_old]\r\nspeed=2\r\n\r\n[a_80_sprint]\r\n//new anim\r\n\r\n"}}},
      {"renamed, pruned in a dry run",
       kRenamed,
       {"--prune", "-n"},
       "Adding standard anims\nAnimId <a_80_sprint> \tadded.\n"
       "Kept orphan block <a_80_old> in <.\\a_Anims.ini>: it holds lines of its own\n"
       "Pruned orphan block <a_80_run> from <.\\a_Anims.ini>\n"
       "\n\nAdding idle anims\n\nEnd.\n"
       "Would change <.\\a_Anims.ini>, new blocks: 1\n" +
           kDone,
       0,
       {}},
      {"kept orphan, checked without --orphans", kKept, {"--check"}, kRun + kDone, 0, {}},
      {"kept orphan, checked",
       kKept,
       {"--orphans", "--check"},
       kRun + "Orphan block <a_80_old> in <.\\a_Anims.ini>\n" + kDone,
       1,
       {}},
      {"kept orphan, pruned again",
       kKept,
       {"--prune"},
       "Adding standard anims\n"
       "Kept orphan block <a_80_old> in <.\\a_Anims.ini>: it holds lines of its own\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {}},
      {"empty block, pruned",
       kEmptyBlock,
       {"--prune"},
       "Adding standard anims\n"
       "Kept orphan block <a_80_x> in <.\\a_Anims.ini>: it holds no lines\n"
       "Kept orphan block <a_80_y> in <.\\a_Anims.ini>: it holds lines of its own\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {}},
      {"another extension",
       kExtension,
       {"--orphans", "--check"},
       kRun + "Orphan block <a_80_txt> in <.\\a_Anims.ini>\n" + kDone,
       1,
       {}},
      {"case changed", kCaseChanged, {"--orphans", "--check"}, kRun + kDone, 0, {}},
      {"case changed, pruned", kCaseChanged, {"--prune"}, kRun, 0, {}},
      {"symmetric",
       kSymmetric,
       {"--orphans"},
       kRun +
           "Orphan block <a_80_gone> in <.\\as_Anims.ini>\n"
           "Orphan block <a_80_half> in <.\\as_Anims.ini>\n"
           "Orphan block <a_80_swap> in <.\\as_Anims.ini>\n" +
           kDone,
       0,
       {}},
      {"symmetric, pruned",
       kSymmetric,
       {"--prune"},
       "Adding standard anims\n"
       "Pruned orphan block <a_80_gone> from <.\\as_Anims.ini>\n"
       "Kept orphan block <a_80_half> in <.\\as_Anims.ini>: it holds only part of a new anim's "
       "lines\n"
       "Kept orphan block <a_80_swap> in <.\\as_Anims.ini>: it holds a new anim's lines in "
       "another order\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {{"as_Anims.ini",
         "\r\n[a_80_half]\r\n//new anim\r\n\r\n"
         "[a_80_runs]\r\n//new anim\r\nsymmetric=true\r\n\r\n"
         "[a_80_swap]\r\nsymmetric=true\r\n//new anim\r\n\r\n"}}},
      {"missing directory",
       kMissingDir,
       {"--orphans", "--check"},
       kRun +
           "Cannot look for orphans of <.\\b_Anims.ini>: no directory <.\\actors\\no_sym\\b_50>\n" +
           kDone,
       0,
       {}},
      {"missing directory, pruned",
       kMissingDir,
       {"--prune"},
       "Adding standard anims\n"
       "Cannot look for orphans of <.\\b_Anims.ini>: no directory <.\\actors\\no_sym\\b_50>\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {}},
      {"empty directory",
       kEmptyDir,
       {"--orphans", "--check"},
       kRun + "Orphan block <c_lie_x> in <.\\c_Anims.ini>\n" + kDone,
       1,
       {}},
      {"idle, pruned",
       kIdle,
       {"--prune"},
       "Adding standard anims\n\n\nAdding idle anims\n"
       "Pruned orphan block <k2_gone> from <.\\IdlAnims.ini>\n\nEnd.\n",
       0,
       {{"IdlAnims.ini", "\r\n[k1_wave]\r\n//new anim\r\n\r\n"}}},
      {"no last line feed, pruned",
       kNoLastLineFeed,
       {"--prune"},
       "Adding standard anims\n"
       "Pruned orphan block <d_stand_x> from <.\\d_Anims.ini>\n"
       "\n\nAdding idle anims\n\nEnd.\n",
       0,
       {{"d_Anims.ini", "//new anim\r\n\r\n[d_stand_up]\r\n//new anim\r\n\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir game;
    MakeTree(game.path(), c.tree);
    Files expected = SnapshotFiles(game.path());
    for (const auto& [name, bytes] : c.written) expected[name] = bytes;
    const ToolResult result = RunTool(game.path(), c.args);
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ(expected, SnapshotFiles(game.path()));
  }
}

// Every case above in one game.
void MakeWholeGame(const std::string& game) {
  Tree whole;
  for (const Tree* tree :
       {&kRenamed, &kSymmetric, &kMissingDir, &kEmptyDir, &kIdle, &kNoLastLineFeed}) {
    whole.anims.insert(whole.anims.end(), tree->anims.begin(), tree->anims.end());
    whole.dirs.insert(whole.dirs.end(), tree->dirs.begin(), tree->dirs.end());
    whole.files.insert(tree->files.begin(), tree->files.end());
  }
  MakeTree(game, whole);
}

TEST(OrphansTest, PruneDiffAppliedWithPatchGivesWhatPruneWrites) {
  if (!PatchWorks()) GTEST_SKIP() << "no patch here";
  ScopedTempDir real, dry;
  MakeWholeGame(real.path());
  MakeWholeGame(dry.path());
  const Files before = SnapshotFiles(dry.path());
  const ToolResult shown = RunTool(dry.path(), {"--prune", "-n"});
  const ToolResult reference = RunTool(real.path(), {"--prune"});
  ASSERT_EQ(0, reference.status);
  ASSERT_NE(before, SnapshotFiles(real.path()));
  const ToolResult result = RunTool(dry.path(), {"--diff", "--prune"});
  EXPECT_EQ(0, result.status);
  // The messages of --prune -n on standard error, the diff alone on standard output.
  EXPECT_EQ(shown.out, result.err);
  EXPECT_EQ(before, SnapshotFiles(dry.path()));
  ASSERT_TRUE(ApplyPatch(dry.path(), result.rawOut)) << result.out;
  EXPECT_EQ(SnapshotFiles(real.path()), SnapshotFiles(dry.path()));
}

}  // namespace
