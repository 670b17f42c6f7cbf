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

// A file that another program holds open (an editor, a virus scanner) with the sharing it allows.
class HeldOpen {
 public:
  HeldOpen(const char* path, DWORD share)
      : handle(CreateFileA(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (ok()) CloseHandle(handle);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool ok() const { return handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle;
};

std::wstring LongName(const char* name) {
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(Wide(name).c_str(), MAX_PATH, full, nullptr);
  return L"\\\\?\\" + std::wstring(full, n);
}

// The run's temporary file, held open by another program that refuses its deletion: it stays,
// named in the directory as the parameter file's path gives it, with the system's reason.
TEST(RealFileSystemWin32Test, ATemporaryFileThatCannotBeRemovedIsNamed) {
  ScopedWorkDir dir;
  WriteFileBytes("a.ini", "old");
  WriteFileBytes(".AddAnims-abcdef.tmp", "new");
  const std::wstring target = LongName("a.ini"), temp = LongName(".AddAnims-abcdef.tmp");
  {
    HeldOpen held(".AddAnims-abcdef.tmp", FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held.ok());
    for (const char* path : {".\\a.ini", "a.ini", "A.INI"}) {
      SCOPED_TRACE(path);
      LeftFile left;
      RemoveTemporaryFile(path, target, temp, &left);
      EXPECT_EQ(std::string(path, path[0] == '.' ? 2 : 0) + ".AddAnims-abcdef.tmp", left.path);
      EXPECT_EQ(ErrorText(ERROR_SHARING_VIOLATION), left.reason);
      EXPECT_FALSE(left.newerSave);
    }
  }
  // Once let go it is removed, and one already gone is no failure.
  for (int i = 0; i < 2; ++i) {
    LeftFile left;
    RemoveTemporaryFile("a.ini", target, temp, &left);
    EXPECT_EQ("", left.path);
  }
  EXPECT_EQ(std::vector<std::string>{"a.ini"}, Names(dir.path()));
}

// The check of a dry run opens the file for no writing: it refuses a file that another program
// holds so that it cannot be replaced, as the real write does, but a program that only keeps
// others from writing through their own handle (sharing reading and deleting) lets it pass,
// where the real write's open is refused.
TEST(RealFileSystemWin32Test, TheWritableCheckOpensNoFileForWriting) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  const struct {
    DWORD share;
    WriteStatus checked, written;
  } cases[] = {
      {0, WriteStatus::kCannotOpen, WriteStatus::kCannotOpen},
      {FILE_SHARE_READ, WriteStatus::kCannotOpen, WriteStatus::kCannotOpen},
      {FILE_SHARE_READ | FILE_SHARE_WRITE, WriteStatus::kCannotOpen, WriteStatus::kCannotOpen},
      {FILE_SHARE_READ | FILE_SHARE_DELETE, WriteStatus::kOk, WriteStatus::kCannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    WriteFileBytes("a.ini", "old");
    {
      HeldOpen held("a.ini", c.share);
      ASSERT_TRUE(held.ok());
      EXPECT_EQ(c.checked, disk.CheckWritable("a.ini").status);
      EXPECT_EQ(c.written, disk.ReplaceFileBytes("a.ini", "new", nullptr).status);
    }
    EXPECT_EQ(std::vector<std::string>{"a.ini"}, Names(dir.path()));
  }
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
