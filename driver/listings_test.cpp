// The listings: each type's names, in type order, the same with threads and without, and the idle
// directory listed only from BeginIdle on.
#include "driver/listings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "animparams/anim_types.h"
#include "platform/passing_file_system.h"
#include "tests/memory_file_system.h"

namespace driver {
namespace {

// The memory disk is for one thread: the listings ahead take turns on it.
class SharedDisk final : public platform::PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  platform::NameList FindEntries(const std::string& heldPattern) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.FindEntries(heldPattern);
  }

 private:
  std::mutex turn;
};

std::vector<std::string> Names(const platform::NameList& list) {
  std::vector<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) names.emplace_back(list[i]);
  return names;
}

TEST(ListingsTest, EachTypeGetsItsOwnDirectorysNames) {
  for (const Concurrency concurrency : {Concurrency::kSequential, Concurrency::kThreads}) {
    SCOPED_TRACE(concurrency == Concurrency::kThreads ? "threads" : "sequential");
    testing_support::MemoryFileSystem memory;
    memory.AddFile("actors/no_sym/a_80/a_80_run.anm", "");
    memory.AddFile("actors/no_sym/a_80/a_80_Jump.anm", "");
    memory.AddFile("actors/no_sym/a_80/notes.txt", "");
    memory.AddFile("actors/symmetry/b_50/b_50_lean.anm", "");
    memory.AddDirectory("actors/no_sym/c_lie");
    memory.AddFile("actors/sub_anim/i1_look.anm", "");
    SharedDisk disk(memory);
    Listings listings(disk, concurrency);
    std::vector<std::vector<std::string>> standard;
    for (int type = 1; type <= 8; ++type) standard.push_back(Names(listings.Take(type)));
    // A file that a standard write put in the idle directory is listed: BeginIdle comes after.
    memory.AddFile("actors/sub_anim/k2_wave.anm", "");
    listings.BeginIdle();
    const std::vector<std::string> idle = Names(listings.Take(animparams::Idl));

    const std::vector<std::vector<std::string>> expected = {
        {"a_80_Jump.anm", "a_80_run.anm"}, {}, {}, {}, {}, {"b_50_lean.anm"}, {}, {}};
    EXPECT_EQ(expected, standard);
    EXPECT_EQ((std::vector<std::string>{"i1_look.anm", "k2_wave.anm"}), idle);
    // Every directory listed once, whatever the threads' order.
    std::vector<std::string> log = memory.TakeLog();
    std::sort(log.begin(), log.end());
    EXPECT_EQ((std::vector<std::string>{
                  "list actors/no_sym/a_80/*.anm", "list actors/no_sym/b_50/*.anm",
                  "list actors/no_sym/c_lie/*.anm", "list actors/no_sym/d_stand/*.anm",
                  "list actors/sub_anim/*.anm", "list actors/symmetry/a_80/*.anm",
                  "list actors/symmetry/b_50/*.anm", "list actors/symmetry/c_lie/*.anm",
                  "list actors/symmetry/d_stand/*.anm"}),
              log);
  }
}

}  // namespace
}  // namespace driver
