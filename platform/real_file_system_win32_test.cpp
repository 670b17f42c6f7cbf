// The Windows side of the file replacement: attributes take the place of permission bits.
#include <gtest/gtest.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/error_text.h"
#include "platform/real_file_system.h"
#include "platform/text_file.h"
#include "tests/test_support.h"
#include "tests/text_mode.h"

namespace platform {
namespace {

using testing_support::ScopedWorkDir;
using testing_support::WriteFileBytes;
using testing_support::WriteTextFile;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(RealFileSystemWin32Test, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("a.ini", "old");
  ASSERT_TRUE(SetFileAttributesA("a.ini", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteStatus::kCannotOpen, disk.CheckWritable("a.ini"));
  EXPECT_EQ(WriteStatus::kCannotOpen, WriteTextFile(disk, "a.ini", "new\n"));
  EXPECT_EQ("old", testing_support::ReadFileBytes("a.ini"));
  EXPECT_EQ(std::vector<std::string>{"a.ini"}, Names(dir.path()));
  SetFileAttributesA("a.ini", FILE_ATTRIBUTE_NORMAL);
}

TEST(RealFileSystemWin32Test, TheNewFileKeepsTheOldOnesAttributesAndName) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("A_ANIMS.INI", "old");
  ASSERT_TRUE(SetFileAttributesA("A_ANIMS.INI", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  if ((GetFileAttributesA("A_ANIMS.INI") & FILE_ATTRIBUTE_HIDDEN) == 0)
    GTEST_SKIP() << "this file system keeps no hidden attribute";
  EXPECT_EQ(WriteStatus::kOk, WriteTextFile(disk, ".\\a_Anims.ini", "new\n"));
  EXPECT_EQ("new\r\n", testing_support::ReadFileBytes("A_ANIMS.INI"));
  EXPECT_NE(0u, GetFileAttributesA("A_ANIMS.INI") & FILE_ATTRIBUTE_HIDDEN);
  // The directory keeps the name it held, not the spelling of the write.
  EXPECT_EQ(std::vector<std::string>{"A_ANIMS.INI"}, Names(dir.path()));
  // A new file gets what a plain create gives.
  EXPECT_EQ(WriteStatus::kOk, WriteTextFile(disk, "fresh.ini", ""));
  EXPECT_EQ(0u, GetFileAttributesA("fresh.ini") & FILE_ATTRIBUTE_HIDDEN);
}

// A reader that opens the file as the C library does: sharing reads and writes, not deletion.
HANDLE HoldWithoutSharingDeletion(const char* name) {
  return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file held open by another program is replaced once it is let go; one held for longer than the
// tries last is refused with the system's reason, and the old bytes stay.
TEST(RealFileSystemWin32Test, AFileHeldOpenIsReplacedOnceLetGo) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("a.ini", "old");
  HANDLE held = HoldWithoutSharingDeletion("a.ini");
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  std::vector<int> waits;
  disk.heldWait = [&](int ms) {
    waits.push_back(ms);
    if (waits.size() == 1) CloseHandle(held);
  };
  EXPECT_EQ(WriteStatus::kOk, WriteTextFile(disk, "a.ini", "new\n"));
  EXPECT_EQ(1u, waits.size());
  EXPECT_EQ("new\r\n", testing_support::ReadFileBytes("a.ini"));
  EXPECT_EQ(std::vector<std::string>{"a.ini"}, Names(dir.path()));

  held = HoldWithoutSharingDeletion("a.ini");
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  waits.clear();
  disk.heldWait = [&](int ms) { waits.push_back(ms); };
  const WriteResult refused = WriteTextFile(disk, "a.ini", "newer\n");
  CloseHandle(held);
  EXPECT_EQ(WriteStatus::kCannotOpen, refused);
  EXPECT_EQ(ErrorText(ERROR_SHARING_VIOLATION), refused.reason);
  // A bounded number of short waits, about a second in all.
  int total = 0;
  for (const int ms : waits) total += ms;
  EXPECT_EQ(7u, waits.size());
  EXPECT_EQ(1000, total);
  EXPECT_EQ("new\r\n", testing_support::ReadFileBytes("a.ini"));
  EXPECT_EQ(std::vector<std::string>{"a.ini"}, Names(dir.path()));
}

TEST(RealFileSystemWin32Test, ANameWithANulByteNamesNoFile) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("a.ini", "old");
  const std::string name("a.ini\0x", 7);
  std::string bytes;
  EXPECT_EQ(ReadStatus::kMissing, disk.ReadFileBytes(name, &bytes));
  EXPECT_EQ(WriteStatus::kCannotOpen, WriteTextFile(disk, name, "new\n"));
  EXPECT_EQ(WriteStatus::kCannotOpen, disk.CheckWritable(name));
  EXPECT_FALSE(disk.SameFile(name, "a.ini"));
  EXPECT_EQ("old", testing_support::ReadFileBytes("a.ini"));
}

// The one conversion of the system's names, for the disk's listings and the watch's changes
// alike: a character that the code page lacks is marked, never replaced by a best fit ("a" for
// "\u0101"), so that the name leads to no other file.
TEST(CodePageWin32Test, NarrowMarksWhatTheCodePageLacks) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252 (a Western locale)";
  EXPECT_EQ("", Narrow(L""));
  EXPECT_EQ("a_80_run.anm", Narrow(L"a_80_run.anm"));
  EXPECT_EQ("a_80_\xe9.anm", Narrow(L"a_80_\u00e9.anm"));
  EXPECT_EQ("a_80_\x1a.anm", Narrow(L"a_80_\u0101.anm"));
  EXPECT_EQ("a_80_\x1a\x1a.anm", Narrow(std::wstring_view(L"a_80_\u0101\u4e00.anm")));
}

}  // namespace
}  // namespace platform
