#include "animparams/ordered_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace animparams {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Collect(const OrderedEntries& entries) {
  Entries all;
  entries.ForEach([&](std::string_view id, std::string_view lines) {
    all.emplace_back(std::string(id), std::string(lines));
  });
  return all;
}

// A block too large for a record's two 32-bit sizes keeps its sizes in front of its id. Stored
// that way from 4 bytes on, every block of a set comes out as it does when stored plainly: the
// same ids, lines, order, drops and idle lower-casing, one by one and all at once.
TEST(OrderedEntriesTest, LargeBlocksComeOutAsSmallOnes) {
  const std::pair<const char*, const char*> blocks[] = {
      {"a_80_Walk", "speed=2\n"},
      {"k1_Look", ""},
      {"i2_Sit", "//new anim\n"},
      {"abc", "x\n"},
      {"", "only lines\n"},
      {"k1_look", "a duplicate\n"},
      {"B_50_RUN", "//new anim\nsymmetric=true\n"},
      {"K2_Wave", "w=1\n"},
      {"a_80_walk", "another duplicate\n"},
      {"I1_Jump", ""}};
  const std::vector<std::string_view> found = {"k3_Kick", "A_80_WALK", "i0_idle", "k1_LOOK2"};
  for (const auto ordering : {OrderedEntries::Ordering::kSuffix, OrderedEntries::Ordering::kIdle}) {
    OrderedEntries plain;
    OrderedEntries large(4);
    for (OrderedEntries* entries : {&plain, &large}) {
      entries->Clear(ordering);
      for (const auto& [block, lines] : blocks) {
        std::string id = block;
        const OrderedEntries::Placement place = entries->Place(id);
        if (!place.duplicate) entries->Store(place, id, lines);
      }
      std::vector<bool> stored;
      entries->StoreAll(found, kNewAnimLines, &stored);
    }
    const Entries expected = Collect(plain);
    EXPECT_EQ(expected, Collect(large));
    EXPECT_EQ(11u, expected.size());  // two duplicates dropped, one found id too
  }
}

}  // namespace
}  // namespace animparams
