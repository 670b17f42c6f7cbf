#include "platform/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// A scan cuts a listing to its ids in place: the names that stay are cut where keep says, in their
// order, and the bytes cut off or dropped are gone from between them.
TEST(NameListTest, CutKeepsTheBeginningsAsked) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {{}, {}},
      {{"a_80_walk.anm", "a_80_runs.anm", "x.anm"}, {"a_80_walk", "x"}},
      {{"drop.anm", "drop.anm"}, {}},
      {{"", ".anm", "noext", "two.dots.anm"}, {"", "", "noext", "two.dots"}},
      {{"drop.anm", "k1_look.anm", "drop.anm", "k2_sit.anm"}, {"k1_look", "k2_sit"}},
  };
  for (const Case& c : cases) {
    NameList list;
    for (const std::string& name : c.names) list.Add(name);
    list.Cut([](std::string_view name) {
      if (name == "drop.anm" || name == "a_80_runs.anm") return std::string_view::npos;
      const size_t dot = name.rfind('.');
      return dot == std::string_view::npos ? name.size() : dot;
    });
    EXPECT_EQ(c.kept, list.Strings());
  }
}

}  // namespace
}  // namespace platform
