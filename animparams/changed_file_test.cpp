// Write and a parameter file that someone saves while the run holds it: the save is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "platform/passing_file_system.h"
#include "platform/real_file_system.h"
#include "tests/set_test_support.h"
#include "tests/test_support.h"

namespace animparams {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::ScopedWorkDir;
using testing_support::WriteFileBytes;

// The real disk, with something done to the disk right before each replacement: as late as an
// artist's save can come.
class MeddlingDisk final : public platform::PassingFileSystem {
 public:
  MeddlingDisk() : PassingFileSystem(realDisk) {}
  platform::WriteStatus ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                         const platform::FileStamp* expected = nullptr) override {
    if (meddle) meddle();
    return disk.ReplaceFileBytes(path, bytes, expected);
  }

  std::function<void()> meddle;

 private:
  static platform::RealFileSystem realDisk;
};
platform::RealFileSystem MeddlingDisk::realDisk;

constexpr char kRead[] = "[a_80_walk]\r\nspeed=1.7\r\n\r\n";
constexpr char kSaved[] = "[a_80_walk]\r\nspeed=2.5\r\n\r\n";  // as long as kRead

// An editor's save: a copy written beside the file and renamed over it.
void SaveByRename(const std::string& bytes) {
  WriteFileBytes("a_Anims.ini.new", bytes);
  fs::rename("a_Anims.ini.new", "a_Anims.ini");
}

// The names in the working directory, each followed by a blank.
std::string Listing() {
  std::string names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    names += entry.path().filename().string() + " ";
  }
  return names;
}

TEST(ChangedFileTest, WriteReplacesOnlyTheFileThatWasRead) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file when the set reads it
    std::function<void()> meddle;
    const char* after;  // nullptr: no file
  };
  const Case cases[] = {
      {"saved by rename, the same bytes", kRead, [] { SaveByRename(kRead); }, kRead},
      {"saved by rename, other bytes", kRead, [] { SaveByRename(kSaved); }, kSaved},
      {"written in place, longer", kRead,
       [] { WriteFileBytes("a_Anims.ini", kSaved + std::string("//x\r\n")); },
       "[a_80_walk]\r\nspeed=2.5\r\n\r\n//x\r\n"},
      // Same file, same size: only its time tells, so the test sets one that no clock gives twice.
      {"written in place, as long", kRead,
       [] {
         const fs::file_time_type then = fs::last_write_time("a_Anims.ini");
         WriteFileBytes("a_Anims.ini", kSaved);
         fs::last_write_time("a_Anims.ini", then + std::chrono::seconds(3));
       },
       kSaved},
      {"deleted", kRead, [] { fs::remove("a_Anims.ini"); }, nullptr},
      {"created", nullptr, [] { WriteFileBytes("a_Anims.ini", kSaved); }, kSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkDir dir;
    if (c.before != nullptr) WriteFileBytes("a_Anims.ini", c.before);
    MeddlingDisk disk;
    testing_support::SetSurroundings io;
    AnimParamsFile set(disk, io.console);
    ASSERT_TRUE(set.Init(A));
    std::string id = "a_80_run";
    set.AddAnim(id);
    io.Said();
    disk.meddle = c.meddle;
    EXPECT_FALSE(set.Write());
    EXPECT_EQ(
        "AnimParams file changed during the run!!! <.\\a_Anims.ini>\n"
        "It was not written; run the tool again.\n",
        io.Said());
    EXPECT_EQ(c.after != nullptr ? c.after : "<missing>", ReadFileBytes("a_Anims.ini"));
    EXPECT_EQ(c.after != nullptr ? "a_Anims.ini " : "", Listing());  // no temporary file is left
  }
}

// The check lets through what the run itself does: reading a file, and writing one it read.
TEST(ChangedFileTest, AFileLeftAloneIsWritten) {
  for (const char* before : {static_cast<const char*>(kRead), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(before != nullptr ? "there" : "new");
    ScopedWorkDir dir;
    if (before != nullptr) WriteFileBytes("a_Anims.ini", before);
    MeddlingDisk disk;
    disk.meddle = [] { ReadFileBytes("a_Anims.ini"); };
    testing_support::SetSurroundings io;
    AnimParamsFile set(disk, io.console);
    ASSERT_TRUE(set.Init(A));
    std::string id = "a_80_walk";
    set.AddAnim(id);
    EXPECT_TRUE(set.Write());
    EXPECT_EQ(
        before != nullptr ? "\r\n" + std::string(kRead) : "\r\n[a_80_walk]\r\n//new anim\r\n\r\n",
        ReadFileBytes("a_Anims.ini"));
    EXPECT_EQ("a_Anims.ini ", Listing());
  }
}

}  // namespace
}  // namespace animparams
