// The work ahead: each type's names, in type order, the same with threads and without, the idle
// directory listed only from BeginIdle on; and the sets read ahead, saying what a read in turn
// says.
#include "driver/work_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "animparams/messages.h"
#include "platform/output.h"
#include "platform/passing_file_system.h"
#include "tests/memory_file_system.h"

namespace driver {
namespace {

// The memory disk is for one thread: the work ahead takes turns on it.
class SharedDisk final : public platform::PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  platform::NameList FindEntries(const std::string& heldPattern) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.FindEntries(heldPattern);
  }
  bool CanSearch(const std::string& heldDirectory) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.CanSearch(heldDirectory);
  }
  std::string ResolvePath(const std::string& heldName) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.ResolvePath(heldName);
  }
  bool SameFile(const std::string& heldA, const std::string& heldB) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.SameFile(heldA, heldB);
  }
  platform::ReadResult ReadFileBytes(const std::string& path, std::string* bytes,
                                     platform::FileStamp* stamp = nullptr) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.ReadFileBytes(path, bytes, stamp);
  }
  bool HasDirectory(const std::string& heldDirectory) override {
    const std::lock_guard<std::mutex> hold(turn);
    return disk.HasDirectory(heldDirectory);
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
    // listAgain: a standard write put a file in the idle directory.
    for (const bool listAgain : {false, true}) {
      SCOPED_TRACE(std::string(concurrency == Concurrency::kThreads ? "threads" : "sequential") +
                   (listAgain ? ", idle directory written" : ""));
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
      listings.BeforeWrites();
      if (listAgain) memory.AddFile("actors/sub_anim/k2_wave.anm", "");
      listings.BeginIdle(listAgain);
      const std::vector<std::string> idle = Names(listings.Take(animparams::Idl));

      const std::vector<std::vector<std::string>> expected = {
          {"a_80_Jump.anm", "a_80_run.anm"}, {}, {}, {}, {}, {"b_50_lean.anm"}, {}, {}};
      EXPECT_EQ(expected, standard);
      const std::vector<std::string> expectedIdle =
          listAgain ? std::vector<std::string>{"i1_look.anm", "k2_wave.anm"}
                    : std::vector<std::string>{"i1_look.anm"};
      EXPECT_EQ(expectedIdle, idle);
      // Every directory listed once, whatever the threads' order; the idle one again, ahead,
      // once the writes may have changed it.
      std::vector<std::string> log = memory.TakeLog();
      std::sort(log.begin(), log.end());
      std::vector<std::string> listed = {
          "list actors/no_sym/a_80/*.anm",     "list actors/no_sym/b_50/*.anm",
          "list actors/no_sym/c_lie/*.anm",    "list actors/no_sym/d_stand/*.anm",
          "list actors/sub_anim/*.anm",        "list actors/symmetry/a_80/*.anm",
          "list actors/symmetry/b_50/*.anm",   "list actors/symmetry/c_lie/*.anm",
          "list actors/symmetry/d_stand/*.anm"};
      if (listAgain && concurrency == Concurrency::kThreads)
        listed.insert(listed.begin() + 4, "list actors/sub_anim/*.anm");
      EXPECT_EQ(listed, log);
    }
  }
}

// What the standard sets' reads say, and which of them succeed, when taken in type order as a run
// takes them: up to the first that fails; then, where all were read, what scans of the first two
// sets say, each a job of its own (notices, a line of the tool's own, an error, in turn).
struct Said {
  std::string out;
  std::string err;
  std::vector<bool> initialized;
  std::vector<size_t> added;  // by each scan
};

Said ReadAll(testing_support::MemoryFileSystem& memory, Concurrency concurrency, bool quiet,
             bool onePlace) {
  SharedDisk disk(memory);
  platform::StringOutput out, err;
  animparams::Console console(out, err);
  if (quiet) console.LeaveOutNotices();
  if (onePlace) console.ShareOnePlace();
  std::vector<std::unique_ptr<animparams::AnimParamsFile>> sets;
  std::vector<std::unique_ptr<SetJob<bool>>> reads;
  for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
    sets.push_back(std::make_unique<animparams::AnimParamsFile>(disk, console));
    animparams::AnimParamsFile& set = *sets.back();
    reads.push_back(std::make_unique<SetJob<bool>>(
        set, concurrency, [&set, type](animparams::Console&) { return set.Init(type); }));
  }
  Said said;
  for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
    said.initialized.push_back(reads[type - 1]->Take(console));
    if (!said.initialized.back()) break;
  }
  if (said.initialized.size() == animparams::kStandardTypeCount && said.initialized.back()) {
    std::unique_ptr<SetJob<size_t>> scans[2];
    for (int type = 1; type <= 2; ++type) {
      animparams::AnimParamsFile& set = *sets[type - 1];
      scans[type - 1] = std::make_unique<SetJob<size_t>>(
          set, concurrency, [&set, type](animparams::Console& sayOn) {
            const std::vector<std::string_view> found = {"a_80_jump", "a_80_run", "b_50_sit"};
            set.AddAnims(found);
            sayOn.Say(animparams::kWouldChange, set.OwnFileName(), std::to_string(type));
            sayOn.SayError(animparams::kCannotListDirectory, "dir", "a reason");
            set.AddAnim(std::string_view("a_80_last"));
            return set.AddedCount();
          });
    }
    for (auto& scan : scans) said.added.push_back(scan->Take(console));
  }
  // A set read ahead says the rest of its messages where its turn put it.
  sets[0]->AddAnim(std::string_view("a_80_new"));
  console.Flush();
  said.out = out.Take();
  said.err = err.Take();
  return said;
}

TEST(SetJobTest, SaysWhatWorkInTurnSays) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // put over the eight plain files
    std::vector<std::string> removed;
  };
  const std::vector<Case> cases = {
      {"every file there", {{"a_Anims.ini", "\r\n[a_80_run]\r\n"}}, {}},
      {"files missing, each a notice", {}, {"b_Anims.ini", "c_Anims.ini", "ds_Anims.ini"}},
      {"a conflict in the fifth file: the run stops there",
       {{"as_Anims.ini", "\r\n<<<<<<< ours\r\n[a_80_run]\r\n"},
        {"cs_Anims.ini", "\r\n<<<<<<< ours\r\n"}},
       {"b_Anims.ini"}},
      {"a configuration without a value", {{"AddAnims.cfg", "[b_Anims.ini file]\r\n"}}, {}},
      {"a configuration of a shared file",
       {{"AddAnims.cfg", "[b_Anims.ini file]\r\na_Anims.ini\r\n"}},
       {}},
  };
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      for (const bool onePlace : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (quiet ? ", quiet" : "") +
                     (onePlace ? ", in one place" : ""));
        testing_support::MemoryFileSystem memory;
        for (int type = 1; type <= animparams::kStandardTypeCount; ++type)
          memory.AddFile(std::string(animparams::TypeInfo(type).defaultFileName).substr(2), "\r\n");
        for (const auto& [name, bytes] : c.files) memory.AddFile(name, bytes);
        for (const std::string& name : c.removed) memory.Remove(name);
        const Said inTurn = ReadAll(memory, Concurrency::kSequential, quiet, onePlace);
        const Said ahead = ReadAll(memory, Concurrency::kThreads, quiet, onePlace);
        EXPECT_EQ(inTurn.out, ahead.out);
        EXPECT_EQ(inTurn.err, ahead.err);
        EXPECT_EQ(inTurn.initialized, ahead.initialized);
        EXPECT_EQ(inTurn.added, ahead.added);
        // Each case says something where notices are heard.
        if (!quiet) {
          EXPECT_FALSE(inTurn.out.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace driver
