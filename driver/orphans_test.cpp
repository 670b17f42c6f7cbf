// Which blocks are orphans, and why --prune keeps those it keeps: a set read from the memory disk
// against the names of its directory.
#include "driver/orphans.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "tests/memory_file_system.h"

namespace driver {
namespace {

struct OrphanCase {
  const char* what;
  int type;
  std::string file;  // the parameter file's bytes
  std::vector<std::string_view> names;
  std::vector<std::string> ids;  // the orphans, in the set's order
  std::vector<bool> untouched;
  std::vector<KeptFor> keptFor;  // of the orphans that are not untouched
};

TEST(FindOrphansTest, FindsTheBlocksWhoseAnimIsGone) {
  const std::vector<OrphanCase> cases = {
      {"none: every block named, ignoring case",
       animparams::A,
       "[a_80_run]\r\n//new anim\r\n\r\n[a_80_walk]\r\nspeed=1\r\n\r\n",
       {"A_80_RUN", "a_80_walk"},
       {},
       {},
       {}},
      {"one of each kind",
       animparams::A,
       "[a_80_empty]\r\n\r\n[a_80_new]\r\n//new anim\r\n\r\n[a_80_own]\r\nspeed=1\r\n\r\n"
       "[a_80_there]\r\n//new anim\r\n\r\n",
       {"a_80_there"},
       {"a_80_empty", "a_80_new", "a_80_own"},
       {false, true, false},
       {KeptFor::kNoLines, KeptFor::kOwnLines}},
      {"the last block without its last line feed holds only the new lines",
       animparams::A,
       "[a_80_gone]\r\n//new anim",
       {},
       {"a_80_gone"},
       {true},
       {}},
      {"a symmetric block with part of a new anim's lines, or one twice",
       animparams::AS,
       "[a_80_half]\r\n//new anim\r\n\r\n[a_80_new]\r\n//new anim\r\nsymmetric=true\r\n\r\n"
       "[a_80_twice]\r\n//new anim\r\n//new anim\r\n\r\n",
       {},
       {"a_80_half", "a_80_new", "a_80_twice"},
       {false, true, false},
       {KeptFor::kSomeOfANewAnims, KeptFor::kOwnLines}},
      {"names out of the set's order are found too",
       animparams::A,
       "[a_80_a]\r\n\r\n[a_80_b]\r\n\r\n[a_80_c]\r\n\r\n",
       {"a_80_c", "a_80_a"},
       {"a_80_b"},
       {false},
       {KeptFor::kNoLines}},
  };
  for (const OrphanCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::MemorySurroundings at;
    const std::string file = std::string(animparams::TypeInfo(c.type).defaultFileName).substr(2);
    at.disk.AddFile(file, c.file);
    animparams::AnimParamsFile set(at.disk, at.console);
    ASSERT_TRUE(set.Init(c.type)) << at.Said();
    const Orphans found = FindOrphans(set, c.names, set.NewAnimLines());
    EXPECT_TRUE(found.searched);
    EXPECT_EQ(c.ids, found.ids);
    EXPECT_EQ(c.untouched, found.untouched);
    std::vector<KeptFor> keptFor;
    for (size_t i = 0; i < found.keptFor.size() && i < found.untouched.size(); ++i) {
      if (!found.untouched[i]) keptFor.push_back(found.keptFor[i]);
    }
    EXPECT_EQ(c.keptFor, keptFor);
    // One flag per block, set for the untouched orphans alone; none at all without one.
    size_t prunable = 0;
    for (bool flag : found.prunable) prunable += flag;
    size_t untouched = 0;
    for (bool flag : c.untouched) untouched += flag;
    EXPECT_EQ(untouched, prunable);
    if (untouched == 0) {
      EXPECT_TRUE(found.prunable.empty());
    }
  }
}

}  // namespace
}  // namespace driver
