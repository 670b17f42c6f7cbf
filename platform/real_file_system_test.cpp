// The real disk's replacement with the stamp of a read: a file that someone saved since then is
// kept, and no temporary file is left beside it.
#include "platform/real_file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::ScopedWorkDir;
using testing_support::WriteFileBytes;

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

#ifndef _WIN32
// A held name is taken as written where that is there, and else as Windows reads it (trailing
// dots and blanks gone, case ignored); a name of blanks alone is no name.
TEST(RealFileSystemTest, ANameThereAsWrittenComesBeforeWindowsReading) {
  ScopedWorkDir dir;
  fs::create_directories("game./sub");
  fs::create_directories("plain");
  WriteFileBytes("plain/b.ini. ", "");
  const std::pair<const char*, const char*> cases[] = {
      {"game.", "game."},
      {"game.\\sub", "game./sub"},
      {"plain.", "plain"},
      {"PLAIN.\\", "plain/"},
      {"plain\\b.ini. ", "plain/b.ini. "},
      {"plain\\c.ini. ", "plain/c.ini"},
      {"   ", ""},
      {"plain\\  ", "plain/"},
  };
  RealFileSystem disk;
  for (const auto& [held, path] : cases) {
    SCOPED_TRACE(held);
    EXPECT_EQ(path, disk.ResolvePath(held));
  }
}
#endif

TEST(RealFileSystemTest, AReplacementKeepsAFileChangedSinceItWasRead) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file when it is read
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
    RealFileSystem disk;
    std::string bytes;
    FileStamp stamp;
    disk.ReadFileBytes("a_Anims.ini", &bytes, &stamp);
    c.meddle();
    EXPECT_EQ(WriteStatus::kChanged, disk.ReplaceFileBytes("a_Anims.ini", "new\r\n", &stamp));
    EXPECT_EQ(c.after != nullptr ? c.after : "<missing>", ReadFileBytes("a_Anims.ini"));
    EXPECT_EQ(c.after != nullptr ? "a_Anims.ini " : "", Listing());  // no temporary file is left
  }
}

// What the run itself does passes: reading a file again, and replacing one it read.
TEST(RealFileSystemTest, AReplacementTakesAFileLeftAlone) {
  for (const char* before : {static_cast<const char*>(kRead), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(before != nullptr ? "there" : "new");
    ScopedWorkDir dir;
    if (before != nullptr) WriteFileBytes("a_Anims.ini", before);
    RealFileSystem disk;
    std::string bytes;
    FileStamp stamp;
    disk.ReadFileBytes("a_Anims.ini", &bytes, &stamp);
    ReadFileBytes("a_Anims.ini");
    EXPECT_EQ(WriteStatus::kOk, disk.ReplaceFileBytes("a_Anims.ini", "new\r\n", &stamp));
    EXPECT_EQ("new\r\n", ReadFileBytes("a_Anims.ini"));
    EXPECT_EQ("a_Anims.ini ", Listing());
  }
}

// A directory's stamp: only a directory has one, a directory made just now is not settled, and
// another directory put in its place is another file.
TEST(RealFileSystemTest, StampsADirectory) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  fs::create_directory("actors");
  WriteFileBytes("a_Anims.ini", kRead);
  const DirectoryStamp first = disk.StampDirectory("actors");
  EXPECT_TRUE(first.stamp.exists);
  EXPECT_FALSE(first.settled);
  EXPECT_EQ(first.stamp.file, disk.StampDirectory("actors").stamp.file);
  EXPECT_FALSE(disk.StampDirectory("a_Anims.ini").stamp.exists);
  EXPECT_FALSE(disk.StampDirectory("missing").stamp.exists);
  fs::create_directory("other");
  fs::remove("actors");
  fs::rename("other", "actors");
  EXPECT_NE(first.stamp.file, disk.StampDirectory("actors").stamp.file);
}

// Each call's reason comes with its own result, also while another thread's call fails otherwise.
TEST(RealFileSystemTest, AFailureCarriesItsOwnReason) {
  ScopedWorkDir dir;
  WriteFileBytes("a_Anims.ini", kRead);
  fs::create_directory("dir.ini");
  RealFileSystem disk;
  std::string bytes;
  const ReadResult ok = disk.ReadFileBytes("a_Anims.ini", &bytes);
  EXPECT_EQ(ReadStatus::kOk, ok);
  EXPECT_EQ("", ok.reason);
  const ReadResult missing = disk.ReadFileBytes("none.ini", &bytes);
  ReadResult directory;
  std::thread other([&] {
    std::string otherBytes;
    directory = disk.ReadFileBytes("dir.ini", &otherBytes);
  });
  other.join();
  EXPECT_EQ(ReadStatus::kMissing, missing);
  EXPECT_EQ(ReadStatus::kMissing, directory);
  EXPECT_NE("", missing.reason);
  EXPECT_NE("", directory.reason);
  EXPECT_NE(missing.reason, directory.reason);  // "No such file ..." and "Is a directory"
  const WriteResult refused = disk.ReplaceFileBytes("dir.ini", "new\r\n");
  EXPECT_EQ(WriteStatus::kCannotOpen, refused);
  EXPECT_EQ(directory.reason, refused.reason);
}

}  // namespace
}  // namespace platform
