#include "platform/dry_run_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "platform/real_file_system.h"
#include "tests/set_test_support.h"
#include "tests/test_support.h"

namespace platform {
namespace {

using testing_support::ScopedWorkDir;
using testing_support::Touch;
using testing_support::WriteFileBytes;

// A set written through the dry run's disk: the real file keeps its bytes, and everything the
// same run does later sees the new ones.
TEST(DryRunFileSystemTest, ASetsWriteIsSeenByTheRestOfTheRunOnly) {
  ScopedWorkDir dir;
  WriteFileBytes("a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
  testing_support::SetSurroundings io;
  DryRunFileSystem dryRun(io.disk);

  animparams::AnimParamsFile set(dryRun, io.console);
  ASSERT_TRUE(set.Init(animparams::A));
  std::string id = "a_80_run";
  set.AddAnim(id);
  ASSERT_TRUE(set.Write());
  const std::string written =
      "\r\n[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\n//new anim\r\n\r\n";

  EXPECT_EQ("\r\n[a_80_walk]\r\n//new anim\r\n\r\n", testing_support::ReadFileBytes("a_Anims.ini"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kOk, dryRun.ReadFileBytes(dryRun.ResolvePath(".\\A_ANIMS.INI"), &bytes));
  EXPECT_EQ(written, bytes);
  ASSERT_EQ(1u, dryRun.ReplacementCount());
  EXPECT_TRUE(dryRun.Changes(0));

  // A second set of the run reads what the first one wrote, and writes it back unchanged.
  animparams::AnimParamsFile again(dryRun, io.console);
  ASSERT_TRUE(again.Init(animparams::A));
  EXPECT_EQ(2u, again.Size());
  ASSERT_TRUE(again.Write());
  EXPECT_TRUE(dryRun.Changes(1));  // against the disk, which still holds the old bytes
  EXPECT_EQ("AnimId <a_80_run> \tadded.\n", io.Said());
}

TEST(DryRunFileSystemTest, NewFilesAreFoundResolvedAndComparedLikeRealOnes) {
  ScopedWorkDir dir;
  Touch("actors/sub_anim/k1_wave.anm");
  RealFileSystem disk;
  DryRunFileSystem dryRun(disk);
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors/sub_anim/i1_made.anm", "x"));
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("new.ini", ""));

  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ(std::vector<std::string>{"k1_wave.anm"},
            disk.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_TRUE(dryRun.SameFile("new.ini", ".\\NEW.INI"));
  EXPECT_TRUE(dryRun.SameFile("actors\\sub_anim\\i1_made.anm", "actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(dryRun.SameFile("new.ini", "actors\\sub_anim\\k1_wave.anm"));
  EXPECT_FALSE(std::filesystem::exists("new.ini"));
#ifndef _WIN32
  EXPECT_EQ("./new.ini", dryRun.ResolvePath(".\\NEW.ini"));
  // A file that only the run made, reached through a symlinked directory: where the file would be
  // made, the disk finds the two names the same too.
  std::filesystem::create_directory_symlink("actors", "link");
  EXPECT_TRUE(disk.SameFile("link/sub_anim/i1_made.anm", "actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(disk.SameFile("link/sub_anim/i1_made.anm", "actors/i1_made.anm"));
  EXPECT_TRUE(dryRun.SameFile("link/sub_anim/i1_made.anm", "actors/sub_anim/i1_made.anm"));
  // A name that is a dangling link: the write makes the file it points at, which is listed there
  // and found ignoring case.
  std::filesystem::create_symlink("actors/sub_anim/i2_made.anm", "dangling.ini");
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("dangling.ini", "y"));
  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "i2_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ("actors/sub_anim/i2_made.anm", dryRun.ResolvePath("actors\\sub_anim\\I2_MADE.anm"));
#endif
}

// A refused replacement keeps nothing, yet counts as a change when its bytes differ from the
// file's.
TEST(DryRunFileSystemTest, RefusedReplacementsKeepNothing) {
  ScopedWorkDir dir;
  testing_support::MakeDirs("dir.ini");
  WriteFileBytes("same.ini", "same");
  RealFileSystem disk;
  DryRunFileSystem dryRun(disk);
  EXPECT_EQ(WriteStatus::kCannotOpen, dryRun.ReplaceFileBytes("dir.ini", "x"));
  EXPECT_EQ(WriteStatus::kCannotOpen, dryRun.ReplaceFileBytes("missing/a.ini", "x"));
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("same.ini", "same"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kMissing, dryRun.ReadFileBytes("dir.ini", &bytes));
  EXPECT_EQ(ReadStatus::kMissing, dryRun.ReadFileBytes("missing/a.ini", &bytes));
  EXPECT_TRUE(dryRun.Changes(0));
  EXPECT_TRUE(dryRun.Changes(1));
  EXPECT_FALSE(dryRun.Changes(2));
}

}  // namespace
}  // namespace platform
