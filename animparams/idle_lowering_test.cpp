/*
 * Runs a table of small merges through IdleLowering and compares the records and lowered flags it
 * reports with the expected ones. Each case hands over its runs, stored records and entries
 * between runs before the single Find call, which reads all three. Run numbers alone stand for the
 * key order, so no id texts are needed.
 */
#include "animparams/idle_lowering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace animparams {
namespace {

// Which stored ids a merge's later ids lower, on runs far enough apart that the search for the
// next stored run climbs every level of its bits.
TEST(IdleLoweringTest, LaterIdsLowerWhatTheyPassOrStopAt) {
  struct Id {
    uint32_t run;
    bool stored;
  };
  struct Case {
    std::string what;
    // Must exceed every run number used in the case, as Find sizes its bits by it: 300000 runs
    // give 600000 positions, in levels of 9375, 147, 3 and 1 words.
    uint32_t runs;
    std::vector<Id> ids;  // in the order found; the stored ones get records 100, 101, ...
    // An entry after run 0 takes position 1, ahead of run 1 at position 2, so a later id of run 0
    // stops there and lowers no stored id.
    std::vector<uint32_t> entriesAfter;
    std::vector<std::pair<uint32_t, bool>> expected;  // record, lowered
  } cases[] = {
      {"a higher run passes", 2, {{0, true}, {1, true}}, {}, {{100, true}, {101, false}}},
      {"a lower run stops", 2, {{1, true}, {0, true}}, {}, {{100, true}, {101, false}}},
      {"an entry between", 2, {{1, true}, {0, true}}, {0}, {{100, false}, {101, false}}},
      {"an entry after", 2, {{1, true}, {0, true}}, {1}, {{100, true}, {101, false}}},
      {"a duplicate stops too", 2, {{1, true}, {0, false}}, {}, {{100, true}}},
      {"the run's latest", 1, {{0, true}, {0, true}}, {}, {{100, true}, {101, false}}},
      {"the nearest stored run",
       6,
       {{5, true}, {1, false}, {3, true}},
       {},
       {{100, true}, {101, false}}},
      {"an earlier id stops nowhere", 2, {{0, true}, {1, true}}, {1}, {{100, true}, {101, false}}},
      {"far", 300000, {{299999, true}, {0, true}}, {}, {{100, true}, {101, false}}},
      {"far, an entry between",
       300000,
       {{299999, true}, {0, true}},
       {150000},
       {{100, false}, {101, false}}},
      {"far, past the last", 300000, {{0, true}, {299999, false}}, {}, {{100, true}}},
  };
  for (const Case& c : cases) {
    IdleLowering lowering(c.ids.size());
    uint32_t record = 100;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      // Duplicates need their run too: Find does not report them, yet they still lower ids stored
      // earlier.
      lowering.InRun(static_cast<uint32_t>(i), c.ids[i].run);
      if (c.ids[i].stored) lowering.StoredAs(static_cast<uint32_t>(i), record++);
    }
    for (uint32_t run : c.entriesAfter) lowering.EntryAfterRun(run);
    std::vector<std::pair<uint32_t, bool>> found;
    lowering.Find(c.runs, [&](uint32_t r, bool lowered) { found.emplace_back(r, lowered); });
    EXPECT_EQ(c.expected, found) << c.what;
  }
}

}  // namespace
}  // namespace animparams
