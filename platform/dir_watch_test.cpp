#include "platform/dir_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/memory_file_system.h"

namespace platform {
namespace {

using testing_support::MemoryFileSystem;

// A polling watch of actors/sub_anim on the memory disk; each Poll is one look.
struct PollFixture : testing::Test {
  void SetUp() override {
    disk.AddFile("actors/sub_anim/i1_look.anm", "");
    watch = PollingDirWatch(disk, 0);
    ASSERT_TRUE(watch->Watch({"actors/sub_anim"}, {}, nullptr));
    disk.TakeLog();
  }
  // The names that changed at the next look, and whether it listed the directory.
  std::vector<std::string> Poll(bool* listed) {
    std::vector<DirEntry> changes;
    const WaitResult result = watch->Wait(0, &changes);
    EXPECT_EQ(changes.empty() ? WaitResult::kTimeout : WaitResult::kChanges, result);
    std::vector<std::string> names;
    for (const DirEntry& change : changes) names.push_back(change.directory + "|" + change.name);
    const std::vector<std::string> log = disk.TakeLog();
    *listed = !log.empty();
    for (const std::string& call : log) EXPECT_EQ(0u, call.rfind("list ", 0)) << call;
    return names;
  }
  MemoryFileSystem disk;
  std::unique_ptr<DirWatch> watch;
};

TEST_F(PollFixture, ListsOnlyADirectoryWhoseStampMovedAndAllOnTheTenthLook) {
  bool listed = false;
  for (int look = 1; look <= 9; ++look) {
    EXPECT_TRUE(Poll(&listed).empty());
    EXPECT_FALSE(listed) << "look " << look;
  }
  EXPECT_TRUE(Poll(&listed).empty());
  EXPECT_TRUE(listed) << "the tenth look lists every directory";
  disk.AddFile("actors/sub_anim/i2_look.anm", "");
  EXPECT_EQ(std::vector<std::string>{"actors/sub_anim|i2_look.anm"}, Poll(&listed));
  EXPECT_TRUE(listed);
  disk.Remove("actors/sub_anim/i1_look.anm");
  EXPECT_EQ(std::vector<std::string>{"actors/sub_anim|i1_look.anm"}, Poll(&listed));
  EXPECT_TRUE(Poll(&listed).empty());
  EXPECT_FALSE(listed);
}

// A clock so coarse that the directory's time has not moved since the last listing: a change in
// the same second is still seen, because an unsettled stamp is listed again.
TEST_F(PollFixture, ListsAStampThatIsNotSettledAgain) {
  disk.directoryTimes = false;
  disk.directoryTimesSettled = false;
  watch = PollingDirWatch(disk, 0);
  ASSERT_TRUE(watch->Watch({"actors/sub_anim"}, {}, nullptr));
  disk.TakeLog();
  bool listed = false;
  EXPECT_TRUE(Poll(&listed).empty());
  EXPECT_TRUE(listed);
  disk.AddFile("actors/sub_anim/i2_look.anm", "");
  EXPECT_EQ(std::vector<std::string>{"actors/sub_anim|i2_look.anm"}, Poll(&listed));
  // Settled from now on: listed once more, since the last listing saw an unsettled time.
  disk.directoryTimesSettled = true;
  EXPECT_TRUE(Poll(&listed).empty());
  EXPECT_TRUE(listed);
  EXPECT_TRUE(Poll(&listed).empty());
  EXPECT_FALSE(listed);
}

// FAT keeps no directory times: a change there shows at the next full look, the tenth.
TEST_F(PollFixture, SeesAChangeOnADiskWithoutDirectoryTimesAtTheTenthLook) {
  disk.directoryTimes = false;
  disk.AddFile("actors/sub_anim/i2_look.anm", "");
  bool listed = false;
  for (int look = 1; look <= 9; ++look) EXPECT_TRUE(Poll(&listed).empty()) << "look " << look;
  EXPECT_EQ(std::vector<std::string>{"actors/sub_anim|i2_look.anm"}, Poll(&listed));
}

// A directory that was not there and is made, or that goes, is a change of the directory itself.
TEST_F(PollFixture, SeesADirectoryComeAndGo) {
  ASSERT_TRUE(watch->Watch({"actors/sub_anim", "actors/no_sym"}, {}, nullptr));
  disk.TakeLog();
  disk.AddDirectory("actors/no_sym");
  bool listed = false;
  EXPECT_EQ(std::vector<std::string>{"actors/no_sym|"}, Poll(&listed));
  disk.Remove("actors/sub_anim");
  EXPECT_EQ(std::vector<std::string>{"actors/sub_anim|"}, Poll(&listed));
}

}  // namespace
}  // namespace platform
