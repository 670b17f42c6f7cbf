/*
 * Runs AnimParamsFile::LoadConfig against a disk held in memory and compares its result, the exact
 * text said and the slots that moved off their default file names. A table covers how headers and
 * values are parsed and how shared or overlong names are refused. The later tests load several
 * configurations into one set, make the configuration unreadable, and go through Init to show how
 * a failed load affects the reading of a parameter file. Slots are numbered as in kAnimTypes, for
 * example 0 for a, 4 for as and 8 for the idle type.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "animparams/anim_params_file.h"
#include "tests/memory_file_system.h"

namespace animparams {
namespace {

using testing_support::MemoryFileSystem;
using testing_support::MemorySurroundings;

// Compares each slot with the table's default text, so a slot that was given exactly its default
// name does not show up, while one given an empty name does.
std::map<int, std::string> ChangedSlots(const AnimParamsFile& set) {
  std::map<int, std::string> changed;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (set.FileName(slot) != kAnimTypes[static_cast<size_t>(slot)].defaultFileName)
      changed[slot] = set.FileName(slot);
  }
  return changed;
}

// A megabyte of path, past the limit of every system: 5,000 components of 200 bytes.
std::string PastEveryLimit() {
  // Each round adds 199 letters and a backslash, 200 bytes; the loop ends after 5,243 rounds at
  // 1,048,600 bytes, the first multiple of 200 that is not below 2^20.
  std::string name;
  while (name.size() < (1u << 20)) name += std::string(199, 'd') + "\\";
  return name + "x.ini";
}

TEST(ToolConfigTest, NamesTheFilesOfTheSlots) {
  const std::string name300(300, 'n');
  // One case gives this name to b and then to a. The load stops at the first, so only slot 1 holds
  // it and a single message is printed.
  const std::string tooLong = PastEveryLimit();
  struct Case {
    const char* what;
    std::string config;
    // Filled in for failing cases too, because LoadConfig stores each name as it reads it and
    // takes none back: with d named and ds lacking a value, slot 3 still holds d.ini.
    std::map<int, std::string> slots;  // the slots that no longer hold their defaults
    bool result;
    // The whole console output, so an empty string also demands that the load stays silent.
    std::string printed;
  } cases[] = {
      {"one pair", "[cs_Anims.ini file]\nmy_cs.ini\n", {{6, "my_cs.ini"}}, true, ""},
      {"capitals in the header",
       "[CS_ANIMS.INI FILE]\r\nmy_cs.ini\r\n",
       {{6, "my_cs.ini"}},
       true,
       ""},
      {"a blank before the line feed is no header", "[cs_Anims.ini file] \nx.ini\n", {}, true, ""},
      {"no closing bracket is no header",
       "[cs_Anims.ini file\n[cs_Anims.ini file]\nx.ini\n",
       {{6, "x.ini"}},
       true,
       ""},
      {"a header as the last line",
       "[cs_Anims.ini file]\n",
       {},
       false,
       "Set a valid filename for [cs_Anims.ini file] in <AddAnims.cfg>\n"},
      {"the last line without its line feed is no header", "x\n[cs_Anims.ini file]", {}, true, ""},
      {"an empty value", "[a_Anims.ini file]\n\n", {{0, ""}}, true, ""},
      {"blanks belong to the name",
       "[a_Anims.ini file]\n\t a.ini \n",
       {{0, "\t a.ini "}},
       true,
       ""},
      {"the last pair wins",
       "[b_Anims.ini file]\nfirst.ini\n[b_Anims.ini file]\nsecond.ini\n",
       {{1, "second.ini"}},
       true,
       ""},
      {"a header is a name where a value stands",
       "[a_Anims.ini file]\n[b_Anims.ini file]\nthird.ini\n",
       {{0, "[b_Anims.ini file]"}},
       true,
       ""},
      {"a long value is taken whole",
       "[a_Anims.ini file]\n" + name300 + "\n",
       {{0, name300}},
       true,
       ""},
      {"a value without a final line feed",
       "[IdlAnims.ini file]\nidle.ini",
       {{8, "idle.ini"}},
       true,
       ""},
      {"a header at the end of a long line is no header",
       std::string(63, 'x') + "[c_Anims.ini file]\nc.ini\n",
       {},
       true,
       ""},
      {"an empty file", "", {}, true, ""},
      {"earlier pairs stay when a later header has no value",
       "[d_Anims.ini file]\nd.ini\n[ds_Anims.ini file]\n",
       {{3, "d.ini"}},
       false,
       "Set a valid filename for [ds_Anims.ini file] in <AddAnims.cfg>\n"},
      {"two slots naming one file",
       "[a_Anims.ini file]\nsame.ini\n[as_Anims.ini file]\nSAME.ini\n",
       {{0, "same.ini"}, {4, "SAME.ini"}},
       false,
       "Two anim types share the file <same.ini> in <AddAnims.cfg>\n"},
      {"two slots naming one file through different paths",
       "[a_Anims.ini file]\n.\\one.ini\n[IdlAnims.ini file]\none.ini\n",
       {{0, ".\\one.ini"}, {8, "one.ini"}},
       false,
       "Two anim types share the file <.\\one.ini> in <AddAnims.cfg>\n"},
      {"a name past the system's limit for a path, refused without a look at the disk",
       "[b_Anims.ini file]\n" + tooLong + "\n[a_Anims.ini file]\n" + tooLong + "\n",
       {{1, tooLong}},
       false,
       "Set a shorter filename for [b_Anims.ini file] in <AddAnims.cfg>: the name is longer "
       "than this system allows for a path\n"},
      {"another slot's default",
       "[b_Anims.ini file]\n.\\a_Anims.ini\n",
       {{1, ".\\a_Anims.ini"}},
       false,
       "Two anim types share the file <.\\a_Anims.ini> in <AddAnims.cfg>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySurroundings io;
    // Each case gets its own disk and set, since names left by an earlier case would stay in the
    // slots that the next configuration does not mention.
    io.disk.AddFile("AddAnims.cfg", c.config);
    // The check for shared files compares only the set's own slot with the others, so every
    // sharing case has to involve slot 0. Naming b's file .\a_Anims.ini collides with the default
    // that slot 0 still holds.
    AnimParamsFile set(io.disk, io.console);  // a new set is of no type and uses slot 0
    EXPECT_EQ(c.result, set.LoadConfig("AddAnims.cfg"));
    EXPECT_EQ(c.printed, io.Said());
    EXPECT_EQ(c.slots, ChangedSlots(set));
  }
}

TEST(ToolConfigTest, KeepsUnnamedSlotsAndFindsTheFileIgnoringCase) {
  MemorySurroundings io;
  AnimParamsFile set(io.disk, io.console);
  io.disk.AddFile("first.cfg", "[a_Anims.ini file]\none.ini\n");
  io.disk.AddFile("addanims.cfg", "[b_Anims.ini file]\ntwo.ini\n");
  io.Said();
  EXPECT_TRUE(set.LoadConfig("first.cfg"));
  // The name asked for differs in case from the stored addanims.cfg, so this load sets slot 1 only
  // if the disk resolves names without regard to case. Otherwise it would count as missing and
  // reset slot 0 as well.
  EXPECT_TRUE(set.LoadConfig("AddAnims.cfg"));
  EXPECT_EQ("", io.Said());
  // The second configuration has no header for a, so slot 0 keeps one.ini from the first load.
  EXPECT_EQ((std::map<int, std::string>{{0, "one.ini"}, {1, "two.ini"}}), ChangedSlots(set));
  // A missing file stores every default again.
  EXPECT_TRUE(set.LoadConfig("none.cfg"));
  EXPECT_EQ((std::map<int, std::string>{}), ChangedSlots(set));
}

// Which names the disks take for missing and which for unreadable (a FIFO, a device) is theirs to
// test (text_file_test.cpp); here, what the set makes of each.
// A directory of the configuration's name is no missing configuration: it cannot be read.
TEST(ToolConfigTest, ADirectoryAndAnUnreadableFileFail) {
  MemorySurroundings io;
  io.disk.AddDirectory("AddAnims.cfg");
  // The content is a valid pair, so the load can fail only through the fault set on the next line.
  io.disk.AddFile("fifo.cfg", "[a_Anims.ini file]\none.ini\n");
  io.disk.Fail("fifo.cfg", MemoryFileSystem::Fault::kCannotRead);
  AnimParamsFile set(io.disk, io.console);
  EXPECT_FALSE(set.LoadConfig("AddAnims.cfg"));
  EXPECT_FALSE(set.LoadConfig("fifo.cfg"));
  // Both failures begin with the same line, but only the directory is followed by a reason. The
  // messages stand in the order of the two loads.
  EXPECT_EQ(
      "Configuration file can not be read!!! <AddAnims.cfg>\n"
      "AddAnims: AddAnims.cfg: Is a directory\n"
      "Configuration file can not be read!!! <fifo.cfg>\n",
      io.Said());
}

// The set's own name past the limit: said once, by its header, and never read or printed.
TEST(ToolConfigTest, ANamePastThePathLimitIsNotRead) {
  MemorySurroundings io;
  io.disk.AddFile("AddAnims.cfg", "[c_Anims.ini file]\n" + PastEveryLimit() + "\n");
  AnimParamsFile set(io.disk, io.console);
  // Init is asked for type C, whose own slot carries the overlong name, and passes the failure on.
  // The message identifies the slot by its header, which keeps a megabyte of path off the console.
  EXPECT_FALSE(set.Init(C));
  EXPECT_EQ(
      "Set a shorter filename for [c_Anims.ini file] in <AddAnims.cfg>: the name is longer than "
      "this system allows for a path\n",
      io.Said());
}

// A header without a value makes the load fail but leaves slot 0 at its default, so Init still
// reads a_Anims.ini and then refuses what it finds there.
TEST(ToolConfigTest, AFailedConfigurationRefusesEveryBlockOfTheFile) {
  MemorySurroundings io;
  io.disk.AddFile("AddAnims.cfg", "[a_Anims.ini file]\n");
  // Two blocks, so the refusal must be printed twice, once for each.
  io.disk.AddFile("a_Anims.ini", "//note\n[a_80_run]\n\n[a_80_hop]\n\n");
  AnimParamsFile set(io.disk, io.console);
  EXPECT_FALSE(set.Init(A));
  EXPECT_EQ(
      "Set a valid filename for [a_Anims.ini file] in <AddAnims.cfg>\n"
      "Not well initialized!\nNot well initialized!\n",
      io.Said());
  // The comments stay; the refused blocks are gone.
  EXPECT_EQ("//note\r\n\r\n", set.RenderBytes());
}

}  // namespace
}  // namespace animparams
