// Write and a parameter file that someone saves while the run holds it: the save is kept.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "tests/memory_file_system.h"

namespace animparams {
namespace {

using Files = std::map<std::string, std::string>;

constexpr char kRead[] = "[a_80_walk]\r\nspeed=1.7\r\n\r\n";
constexpr char kSaved[] = "[a_80_walk]\r\nspeed=2.5\r\n\r\n";  // as long as kRead

// How the real disks see each of these is theirs to test (platform/real_file_system_test.cpp);
// here, what the set makes of it.
TEST(ChangedFileTest, WriteReplacesOnlyTheFileThatWasRead) {
  using Disk = testing_support::MemoryFileSystem;
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file when the set reads it
    std::function<void(Disk&)> meddle;
    const char* after;  // nullptr: no file
  };
  const Case cases[] = {
      // An editor's save: a copy written beside the file and renamed over it.
      {"saved by rename, the same bytes", kRead, [](Disk& d) { d.AddFile("a_Anims.ini", kRead); },
       kRead},
      {"saved by rename, other bytes", kRead, [](Disk& d) { d.AddFile("a_Anims.ini", kSaved); },
       kSaved},
      {"written in place, longer", kRead,
       [](Disk& d) { d.EditFile("a_Anims.ini", kSaved + std::string("//x\r\n")); },
       "[a_80_walk]\r\nspeed=2.5\r\n\r\n//x\r\n"},
      // Same file, same size: only its time tells.
      {"written in place, as long", kRead, [](Disk& d) { d.EditFile("a_Anims.ini", kSaved); },
       kSaved},
      {"deleted", kRead, [](Disk& d) { d.Remove("a_Anims.ini"); }, nullptr},
      {"created", nullptr, [](Disk& d) { d.AddFile("a_Anims.ini", kSaved); }, kSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::MemorySurroundings io;
    if (c.before != nullptr) io.disk.AddFile("a_Anims.ini", c.before);
    AnimParamsFile set(io.disk, io.console);
    ASSERT_TRUE(set.Init(A));
    std::string id = "a_80_run";
    set.AddAnim(id);
    io.Said();
    io.disk.beforeReplace = [&] { c.meddle(io.disk); };
    EXPECT_FALSE(set.Write());
    EXPECT_EQ(
        "AnimParams file changed during the run!!! <.\\a_Anims.ini>\n"
        "It was not written; run the tool again.\n",
        io.Said());
    const Files after = c.after != nullptr ? Files{{"a_Anims.ini", c.after}} : Files{};
    EXPECT_EQ(after, io.disk.Files());
  }
}

// The check lets through what the run itself does: reading a file, and writing one it read.
TEST(ChangedFileTest, AFileLeftAloneIsWritten) {
  for (const char* before : {static_cast<const char*>(kRead), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(before != nullptr ? "there" : "new");
    testing_support::MemorySurroundings io;
    if (before != nullptr) io.disk.AddFile("a_Anims.ini", before);
    io.disk.beforeReplace = [&] {
      std::string bytes;
      io.disk.ReadFileBytes("a_Anims.ini", &bytes);
    };
    AnimParamsFile set(io.disk, io.console);
    ASSERT_TRUE(set.Init(A));
    std::string id = "a_80_walk";
    set.AddAnim(id);
    EXPECT_TRUE(set.Write());
    EXPECT_EQ((Files{{"a_Anims.ini", before != nullptr ? "\r\n" + std::string(kRead)
                                                       : "\r\n[a_80_walk]\r\n//new anim\r\n\r\n"}}),
              io.disk.Files());
  }
}

}  // namespace
}  // namespace animparams
