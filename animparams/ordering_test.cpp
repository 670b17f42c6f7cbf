#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "tests/memory_file_system.h"
#include "tests/set_test_support.h"

namespace animparams {
namespace {

using testing_support::MemorySurroundings;

std::vector<std::string> Ids(const AnimParamsFile& set) {
  std::vector<std::string> ids;
  for (const AnimEntry& entry : testing_support::EntriesOf(set)) ids.push_back(entry.animId);
  return ids;
}

// Inits a set of the type on an empty disk and hands it the ids as found on disk.
struct DiskRun {
  std::vector<std::string> ids;
  std::string printed;
};
DiskRun AddFromDisk(int32_t type, const std::vector<std::string>& found) {
  MemorySurroundings io;
  AnimParamsFile set(io.disk, io.console);
  set.Init(type);
  io.Said();
  for (std::string id : found) set.AddAnim(id);
  DiskRun run;
  run.printed = io.Said();
  run.ids = Ids(set);
  return run;
}

std::string Added(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += "AnimId <" + id + "> \tadded.\n";
  return text;
}

TEST(OrderingTest, OrdersAndDropsDuplicates) {
  const std::string longA(40, 'a');
  struct Case {
    int32_t type;
    std::vector<std::string> found;
    std::vector<std::string> order;
    std::vector<std::string> announced;
  } cases[] = {
      // Suffix first, then the whole id; A_80_RUN equals a_80_run ignoring case.
      {A,
       {"a_80_run", "a_80_walk", "a_80_Jump", "A_80_RUN", "x_80_run", "b_80_zz", "c_80_walk"},
       {"a_80_Jump", "a_80_run", "x_80_run", "a_80_walk", "c_80_walk", "b_80_zz"},
       {"a_80_run", "a_80_walk", "a_80_Jump", "x_80_run", "b_80_zz", "c_80_walk"}},
      // A digit sorts before "_", "_" before a letter; B is taken as b; walk1 has no suffix.
      {A,
       {"a_80_walk_2", "a_80_walk2", "a_80_walkB", "a_80_walk_b", "walk1"},
       {"walk1", "a_80_walk2", "a_80_walk_2", "a_80_walk_b", "a_80_walkB"},
       {"a_80_walk_2", "a_80_walk2", "a_80_walkB", "a_80_walk_b", "walk1"}},
      // Ids of five characters or fewer have the empty suffix and sort by the whole id.
      {A,
       {"b", "abcde", "ab", "abc", "AB"},
       {"ab", "abc", "abcde", "b"},
       {"b", "abcde", "ab", "abc"}},
      // Long ids are kept whole and compared whole.
      {A,
       {longA + "x", longA + "y", longA + "X"},
       {longA + "x", longA + "y"},
       {longA + "x", longA + "y"}},
      // The empty id is an ordinary id.
      {A, {"", "a", ""}, {"", "a"}, {"", "a"}},
      // Type 12 orders like type 1.
      {12, {"a_80_zz", "b_80_aa"}, {"b_80_aa", "a_80_zz"}, {"a_80_zz", "b_80_aa"}},
      // Idle: stored as found, lowered when a later scan visits them; announced as found.
      {Idl,
       {"K2_Wave", "k1_wave", "J5_Nod"},
       {"J5_Nod", "k1_wave", "k2_wave"},
       {"K2_Wave", "k1_wave", "J5_Nod"}},
      // Equal idle keys: the later one goes first.
      {Idl, {"i1_look", "i01_look"}, {"i01_look", "i1_look"}, {"i1_look", "i01_look"}},
      // A duplicate further down its equal-key run is dropped too.
      {Idl, {"i1_look", "i01_look", "I1_LOOK"}, {"i01_look", "i1_look"}, {"i1_look", "i01_look"}},
      // The first entry is always visited: lowered even when the new id goes before it ...
      {Idl, {"B1_x", "a1_x"}, {"a1_x", "b1_x"}, {"B1_x", "a1_x"}},
      // ... or is its duplicate.
      {Idl, {"A1_X", "a1_x"}, {"a1_x"}, {"A1_X"}},
      // Only the entries up to the stop point are lowered.
      {Idl, {"B1_x", "C1_x", "a1_x"}, {"a1_x", "b1_x", "C1_x"}, {"B1_x", "C1_x", "a1_x"}},
      // An append visits every entry.
      {Idl, {"B1_x", "C1_x", "d1_x"}, {"b1_x", "c1_x", "d1_x"}, {"B1_x", "C1_x", "d1_x"}},
      // Ids without the idle form: "" has key (0, "", 0); "x_y" has word "_y"; "k1_ wave" has
      // word "wave" like "k2_wave"; numbers order within a word.
      {Idl,
       {"x_y", "k2_wave", "k1_ wave", "", "k+0_wave"},
       {"", "k+0_wave", "k1_ wave", "k2_wave", "x_y"},
       {"x_y", "k2_wave", "k1_ wave", "", "k+0_wave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", first id " + c.found.front());
    const DiskRun run = AddFromDisk(c.type, c.found);
    EXPECT_EQ(c.order, run.ids);
    EXPECT_EQ(Added(c.announced), run.printed);
  }
}

TEST(OrderingTest, NewBlocksGetTheDefaultLines) {
  struct Case {
    int32_t type;
    std::string lines;
  } cases[] = {
      {A, "//new anim\n"},
      {D, "//new anim\n"},
      {AS, "//new anim\nsymmetric=true\n"},
      {DS, "//new anim\nsymmetric=true\n"},
      {Idl, "//new anim\n"},
      {12, "//new anim\n"},
  };
  for (const Case& c : cases) {
    MemorySurroundings io;
    AnimParamsFile set(io.disk, io.console);
    set.Init(c.type);
    std::string id = "a_80_hop";
    set.AddAnim(id);
    io.Said();
    ASSERT_EQ(1u, testing_support::EntriesOf(set).size());
    EXPECT_EQ(c.lines, testing_support::EntriesOf(set)[0].lines) << "type " << c.type;
  }
}

TEST(OrderingTest, IdleLowersTheCallersTextOnlyInANonEmptySet) {
  MemorySurroundings io;
  AnimParamsFile set(io.disk, io.console);
  set.Init(Idl);
  std::string first = "K2_Wave";
  set.AddAnim(first);
  std::string second = "J5_Nod";
  set.AddAnim(second);
  io.Said();
  EXPECT_EQ("K2_Wave", first);
  EXPECT_EQ("j5_nod", second);
}

TEST(OrderingTest, RefusedWhileNotInitialized) {
  MemorySurroundings io;
  AnimParamsFile set(io.disk, io.console);
  std::string id = "K1_Wave";
  io.Said();
  EXPECT_FALSE(set.Init(0));
  set.AddAnim(id);
  EXPECT_FALSE(set.Write());
  EXPECT_EQ("Please use a valid anim type\nNot well initialized!\nNot well initialized!\n",
            io.Said());
  EXPECT_EQ("K1_Wave", id);
  EXPECT_EQ(0u, set.Size());
  EXPECT_EQ(std::vector<std::string>{}, io.disk.TakeLog());  // nothing read, nothing written

  // After a successful Write the set is done until the next Init.
  io.Said();
  ASSERT_TRUE(set.Init(Idl));
  set.AddAnim(id);
  ASSERT_TRUE(set.Write());
  std::string late = "a1_x";
  io.disk.TakeLog();
  set.AddAnim(late);
  EXPECT_FALSE(set.Write());
  EXPECT_EQ(std::vector<std::string>{}, io.disk.TakeLog());
  EXPECT_FALSE(set.Init(0));
  EXPECT_EQ(
      "AnimParams file does not exist!!! <.\\IdlAnims.ini>\nCreating a new one.\n"
      "AnimId <K1_Wave> \tadded.\n"
      "Not well initialized!\nNot well initialized!\nPlease use a valid anim type\n",
      io.Said());
  EXPECT_EQ("\r\n[K1_Wave]\r\n//new anim\r\n\r\n", io.disk.Bytes("IdlAnims.ini"));
}

TEST(OrderingTest, InitStartsAfresh) {
  MemorySurroundings io;
  AnimParamsFile set(io.disk, io.console);
  set.Init(C);
  std::string id = "c_lie_x";
  set.AddAnim(id);
  EXPECT_EQ(1u, set.Size());
  EXPECT_TRUE(set.Init(CS));
  EXPECT_EQ(0u, set.Size());
  set.AddAnim(id);
  EXPECT_TRUE(set.Write());
  io.Said();
  EXPECT_EQ("\r\n[c_lie_x]\r\n//new anim\r\nsymmetric=true\r\n\r\n", io.disk.Bytes("cs_Anims.ini"));
  EXPECT_EQ("<missing>", io.disk.Bytes("c_Anims.ini"));
}

}  // namespace
}  // namespace animparams
