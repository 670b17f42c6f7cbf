// The real binary on Windows, where other programs lock files and device names are reserved: the
// Windows counterparts of the permission and FIFO faults that the Linux tests make.
#include <gtest/gtest.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

using testing_support::Missing;
using testing_support::ReadFileBytes;
using testing_support::RunTool;
using testing_support::ScopedTempDir;
using testing_support::Touch;
using testing_support::WriteFileBytes;

// Another program's open handle on a file, with the sharing it allows others.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, DWORD access, DWORD share)
      : h_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (ok()) CloseHandle(h_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

bool LeftoverTemporaryFiles(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(".AddAnims-", 0) == 0) return true;
  }
  return false;
}

TEST(WindowsEndToEndTest, AFileLockedAgainstReadingFailsTheRunAndTouchesNothing) {
  ScopedTempDir dir;
  Touch(dir / "actors/no_sym/a_80/a_80_x.anm");
  Touch(dir / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(dir / "b_Anims.ini", "[b_50_x]\r\n\r\n");
  const auto before = testing_support::SnapshotFiles(dir.path());
  const testing_support::ToolResult result = [&] {
    HeldOpen lock(dir / "b_Anims.ini", GENERIC_READ, 0);
    EXPECT_TRUE(lock.ok());
    return RunTool(dir.path());
  }();
  EXPECT_EQ("Adding standard anims\n" + Missing("a_Anims.ini") +
                "AnimParams file can not be read!!! <.\\b_Anims.ini>\n"
                "Error during initialization\n",
            result.out);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(before, testing_support::SnapshotFiles(dir.path()));
}

// An editor that keeps the file open may let others read it, even write it, but not replace it.
TEST(WindowsEndToEndTest, AFileThatCannotBeReplacedIsReportedAndKept) {
  struct Lock {
    const char* what;
    DWORD share;
  } cases[] = {
      {"shared for reading", FILE_SHARE_READ},
      {"shared for reading and writing, not deleting", FILE_SHARE_READ | FILE_SHARE_WRITE},
  };
  for (const Lock& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    Touch(dir / "actors/no_sym/d_stand/d_x.anm");
    Touch(dir / "actors/sub_anim/k1_x.anm");
    WriteFileBytes(dir / "d_Anims.ini", "[d_y]\r\n\r\n");
    const testing_support::ToolResult result = [&] {
      HeldOpen lock(dir / "d_Anims.ini", GENERIC_READ, c.share);
      EXPECT_TRUE(lock.ok());
      return RunTool(dir.path());
    }();
    EXPECT_NE(std::string::npos,
              result.out.find("AnimId <d_x> \tadded.\nError during opening file <.\\d_Anims.ini>!!!"
                              "\nCheck out file please.\n\nAdding idle anims\n"))
        << result.out;
    EXPECT_EQ(255, result.status);  // the run goes on, and then fails
    EXPECT_EQ("[d_y]\r\n\r\n", ReadFileBytes(dir / "d_Anims.ini"));
    EXPECT_FALSE(LeftoverTemporaryFiles(dir.path()));
  }
}

TEST(WindowsEndToEndTest, ADeviceNameIsUnreadable) {
  ScopedTempDir dir;
  Touch(dir / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(dir / "AddAnims.cfg", "[a_Anims.ini file]\r\nNUL\r\n");
  const testing_support::ToolResult result = RunTool(dir.path());
  EXPECT_EQ(
      "Adding standard anims\nAnimParams file can not be read!!! <NUL>\n"
      "Error during initialization\n",
      result.out);
  EXPECT_EQ(255, result.status);
}

}  // namespace
