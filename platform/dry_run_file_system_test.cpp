#include "platform/dry_run_file_system.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>

#include <filesystem>
#endif

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "platform/paths.h"
#include "platform/real_file_system.h"
#include "tests/memory_file_system.h"
#include "tests/test_support.h"

namespace platform {
namespace {

using testing_support::MemoryFileSystem;
using Log = std::vector<std::string>;

// Whether replacement number i changes its file: the bytes the file ends with (for a refused
// replacement, the bytes it was asked to write) against the bytes on the disk.
bool Changes(DryRunFileSystem& dryRun, size_t i) {
  std::string onDisk;
  return dryRun.ReadOnDisk(i, &onDisk) != ReadStatus::kOk || onDisk != dryRun.BytesOf(i);
}

// A set written through the dry run's disk: the disk keeps its bytes and is never asked to write,
// and everything the same run does later sees the new ones.
TEST(DryRunFileSystemTest, ASetsWriteIsSeenByTheRestOfTheRunOnly) {
  testing_support::MemorySurroundings io;
  io.disk.AddFile("a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
  DryRunFileSystem dryRun(io.disk);

  animparams::AnimParamsFile set(dryRun, io.console);
  ASSERT_TRUE(set.Init(animparams::A));
  std::string id = "a_80_run";
  set.AddAnim(id);
  ASSERT_TRUE(set.Write());
  const std::string written =
      "\r\n[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\n//new anim\r\n\r\n";
  EXPECT_EQ((Log{"read AddAnims.cfg", "read a_Anims.ini", "check a_Anims.ini"}), io.disk.TakeLog());

  EXPECT_EQ("\r\n[a_80_walk]\r\n//new anim\r\n\r\n", io.disk.Bytes("a_Anims.ini"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kOk, dryRun.ReadFileBytes(dryRun.ResolvePath(".\\A_ANIMS.INI"), &bytes));
  EXPECT_EQ(written, bytes);
  ASSERT_EQ(1u, dryRun.ReplacementCount());
  EXPECT_TRUE(Changes(dryRun, 0));
  io.disk.TakeLog();

  // A second set of the run reads what the first one wrote, and writes it back unchanged.
  animparams::AnimParamsFile again(dryRun, io.console);
  ASSERT_TRUE(again.Init(animparams::A));
  EXPECT_EQ(2u, again.Size());
  ASSERT_TRUE(again.Write());
  EXPECT_EQ((Log{"read AddAnims.cfg", "check a_Anims.ini"}), io.disk.TakeLog());
  EXPECT_TRUE(Changes(dryRun, 1));  // against the disk, which still holds the old bytes
  EXPECT_EQ("AnimId <a_80_run> \tadded.\n", io.Said());
  EXPECT_EQ((std::map<std::string, std::string>{
                {"a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n"}}),
            io.disk.Files());
}

TEST(DryRunFileSystemTest, NewFilesAreFoundResolvedAndComparedLikeRealOnes) {
  MemoryFileSystem disk;
  disk.AddFile("actors/sub_anim/k1_wave.anm", "");
  DryRunFileSystem dryRun(disk);
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors/sub_anim/i1_made.anm", "x"));
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("new.ini", ""));

  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ(std::vector<std::string>{"k1_wave.anm"},
            disk.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ(std::vector<std::string>{}, dryRun.FindEntries(".\\actors\\*.anm").Strings());
  EXPECT_TRUE(dryRun.SameFile("new.ini", ".\\NEW.INI"));
  EXPECT_TRUE(dryRun.SameFile("actors\\sub_anim\\i1_made.anm", "actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(dryRun.SameFile("new.ini", "actors\\sub_anim\\k1_wave.anm"));
  EXPECT_EQ("./new.ini", dryRun.ResolvePath(".\\NEW.ini"));
  EXPECT_EQ("actors/sub_anim/i1_made.anm", dryRun.ResolvePath("actors\\SUB_ANIM\\I1_Made.anm"));
  EXPECT_EQ("<missing>", disk.Bytes("new.ini"));

  // Made in one directory, it stays there when the run enters another.
  disk.AddDirectory("other/actors/sub_anim");
  ASSERT_EQ(EnterStatus::kOk, dryRun.EnterDirectory("other"));
  EXPECT_EQ(std::vector<std::string>{}, dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries("..\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ("x", [&] {
    std::string bytes;
    dryRun.ReadFileBytes("../actors/sub_anim/i1_made.anm", &bytes);
    return bytes;
  }());
}

// A replacement that the disk would refuse is refused with the disk's own status and keeps
// nothing, yet counts as a change when its bytes differ from the file's.
TEST(DryRunFileSystemTest, RefusedReplacementsKeepNothing) {
  MemoryFileSystem disk;
  disk.AddDirectory("dir.ini");
  disk.AddFile("same.ini", "same");
  disk.AddFile("locked.ini", "old");
  disk.Fail("locked.ini", MemoryFileSystem::Fault::kCannotOpen);
  disk.AddDirectory("closed");
  disk.Fail("closed", MemoryFileSystem::Fault::kCannotOpen);
  DryRunFileSystem dryRun(disk);
  struct Case {
    const char* path;
    WriteStatus status;
    bool changes;
  } cases[] = {
      {"dir.ini", WriteStatus::kCannotOpen, true},
      {"missing/a.ini", WriteStatus::kCannotOpen, true},
      {"same.ini/a.ini", WriteStatus::kCannotOpen, true},
      {"locked.ini", WriteStatus::kCannotOpen, true},
      {"closed/a.ini", WriteStatus::kCannotOpen, true},
      {"", WriteStatus::kCannotOpen, true},
      {"same.ini", WriteStatus::kOk, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.path);
    EXPECT_EQ(disk.CheckWritable(c.path), c.status);
    EXPECT_EQ(c.status, dryRun.ReplaceFileBytes(c.path, i + 1 < std::size(cases) ? "x" : "same"));
    std::string bytes;
    EXPECT_EQ(disk.ReadFileBytes(c.path, &bytes), dryRun.ReadFileBytes(c.path, &bytes));
    EXPECT_EQ(c.changes, Changes(dryRun, i));
  }
  EXPECT_EQ(std::vector<std::string>{}, dryRun.FindEntries("missing\\*.ini").Strings());
  EXPECT_EQ((std::vector<std::string>{"dir.ini", "locked.ini", "same.ini"}),
            dryRun.FindEntries("*.ini").Strings());
}

// A directory that the disk cannot list: the file that the run made there is not listed, nor found
// ignoring case, as the real run would not list or find it once written.
TEST(DryRunFileSystemTest, ADirectoryThatCannotBeListedShowsNoFileOfTheRun) {
  MemoryFileSystem disk;
  disk.AddFile("actors/sub_anim/k1_wave.anm", "");
  disk.Fail("actors/sub_anim", MemoryFileSystem::Fault::kCannotList);
  DryRunFileSystem dryRun(disk);
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors/sub_anim/i1_made.anm", "x"));
  EXPECT_FALSE(dryRun.CanSearch("actors\\sub_anim"));
  EXPECT_EQ(std::vector<std::string>{}, dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ("actors/sub_anim/I1_MADE.anm", dryRun.ResolvePath("actors\\sub_anim\\I1_MADE.anm"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kOk, dryRun.ReadFileBytes("actors/sub_anim/i1_made.anm", &bytes));
}

// A file that the disk cannot read is one that the dry run cannot read either: the run fails as
// the real one does.
TEST(DryRunFileSystemTest, ReadsFailAsTheDisksDo) {
  testing_support::MemorySurroundings io;
  io.disk.AddFile("a_Anims.ini", "[a_80_walk]\r\n\r\n");
  io.disk.Fail("a_Anims.ini", MemoryFileSystem::Fault::kCannotRead);
  DryRunFileSystem dryRun(io.disk);
  animparams::AnimParamsFile set(dryRun, io.console);
  EXPECT_FALSE(set.Init(animparams::A));
  EXPECT_EQ("AnimParams file can not be read!!! <.\\a_Anims.ini>\n", io.Said());
}

#ifndef _WIN32
// Symbolic links as tests can make them exist on Linux only: where the real disk would make the
// file, the dry run keeps it.
TEST(DryRunFileSystemTest, LinksLeadWhereTheRealWriteGoes) {
  testing_support::ScopedWorkDir dir;
  testing_support::Touch("actors/sub_anim/k1_wave.anm");
  RealFileSystem disk;
  DryRunFileSystem dryRun(disk);
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors/sub_anim/i1_made.anm", "x"));
  // A file that only the run made, reached through a symlinked directory: where the file would be
  // made, the disk finds the two names the same too.
  std::filesystem::create_directory_symlink("actors", "link");
  EXPECT_TRUE(disk.SameFile("link/sub_anim/i1_made.anm", "actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(disk.SameFile("link/sub_anim/i1_made.anm", "actors/i1_made.anm"));
  EXPECT_TRUE(dryRun.SameFile("link/sub_anim/i1_made.anm", "actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(dryRun.SameFile("link/sub_anim/i1_made.anm", "actors/i1_made.anm"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kOk, dryRun.ReadFileBytes("link/sub_anim/i1_made.anm", &bytes));
  EXPECT_EQ("x", bytes);
  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries("link\\sub_anim\\*.anm").Strings());
  // A name that is a dangling link: the write makes the file it points at, which is listed there
  // and found ignoring case.
  std::filesystem::create_symlink("actors/sub_anim/i2_made.anm", "dangling.ini");
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("dangling.ini", "y"));
  EXPECT_EQ((std::vector<std::string>{"i1_made.anm", "i2_made.anm", "k1_wave.anm"}),
            dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_EQ("actors/sub_anim/i2_made.anm", dryRun.ResolvePath("actors\\sub_anim\\I2_MADE.anm"));
  EXPECT_FALSE(std::filesystem::exists("actors/sub_anim/i1_made.anm"));
  EXPECT_FALSE(std::filesystem::exists("actors/sub_anim/i2_made.anm"));
}

// Where the working directory has been removed, no file can be made in it: the dry run refuses
// the replacement as the real one does, and keeps no file that later reads of other names find.
TEST(DryRunFileSystemTest, AGoneWorkingDirectoryTakesNoReplacement) {
  testing_support::ScopedWorkDir dir;
  RealFileSystem disk;
  DryRunFileSystem dryRun(disk);
  ASSERT_EQ(0, rmdir(dir.path().c_str()));
  EXPECT_EQ(WriteStatus::kCannotOpen, disk.ReplaceFileBytes("a.ini", "x"));
  EXPECT_EQ(WriteStatus::kCannotOpen, dryRun.ReplaceFileBytes("a.ini", "x"));
  std::string bytes;
  EXPECT_EQ(ReadStatus::kMissing, dryRun.ReadFileBytes("b.ini", &bytes));
  EXPECT_FALSE(dryRun.SameFile("a.ini", "b.ini"));
}
#endif

#ifdef _WIN32
// Names are held in the ANSI code page. A file of the run's that is on the disk already (named
// with the code page's other characters) is found there and listed once. Two new names that
// differ in case are one file where the file system takes them for one (all letters, not only
// A to Z), and two where they are other characters (a trail byte's case).
void NamesAreTheCodePages(const std::string& there, const std::string& made,
                          const std::string& other, bool oneFile) {
  testing_support::ScopedWorkDir dir;
  testing_support::Touch("actors/sub_anim/" + there);
  RealFileSystem disk;
  DryRunFileSystem dryRun(disk);
  WriteTarget target;
  ASSERT_TRUE(disk.FindWriteTarget("actors\\sub_anim\\" + there, &target));
  EXPECT_TRUE(target.nameExists);
  EXPECT_TRUE(target.fileExists);
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors\\sub_anim\\" + there, "x"));
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors\\sub_anim\\" + made, "y"));
  EXPECT_EQ(WriteStatus::kOk, dryRun.ReplaceFileBytes("actors\\sub_anim\\" + other, "z"));
  NameList names;
  names.Add(there);
  names.Add(made);
  if (!oneFile) names.Add(other);
  SortNtfs(names);
  EXPECT_EQ(names.Strings(), dryRun.FindEntries(".\\actors\\sub_anim\\*.anm").Strings());
  EXPECT_TRUE(dryRun.SameFile("ACTORS\\sub_anim\\" + there, "actors/sub_anim/" + there));
  EXPECT_EQ(oneFile, disk.SameFile("actors\\sub_anim\\" + made, "actors/sub_anim/" + other));
  EXPECT_EQ(oneFile, dryRun.SameFile("actors\\sub_anim\\" + made, "actors/sub_anim/" + other));
  const std::pair<std::string, const char*> files[] = {
      {there, "x"}, {made, oneFile ? "z" : "y"}, {other, "z"}};
  for (const auto& [name, bytes] : files) {
    std::string read;
    EXPECT_EQ(ReadStatus::kOk, dryRun.ReadFileBytes("actors\\SUB_ANIM\\" + name, &read));
    EXPECT_EQ(bytes, read) << name;
  }
}

// "\x80" is the euro sign; "\x8a" and "\x9a" are the capital and the small S with caron.
TEST(DryRunFileSystemTest, NamesAreTheCodePages) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252";
  NamesAreTheCodePages("k1_\x80.anm", "k2_\x8a.anm", "k2_\x9a.anm", true);
}

// Under code page 932 the second byte of ア is "A", of ヂ "a".
TEST(DryRunFileSystemTest, DoubleByteNamesAreTheCodePages) {
  if (GetACP() != 932) GTEST_SKIP() << "needs the ANSI code page 932 (a Japanese locale)";
  NamesAreTheCodePages("k1_\x83\x41.anm", "k2_\x83\x41.anm", "k2_\x83\x61.anm", false);
}
#endif

}  // namespace
}  // namespace platform
