#include "animparams/idle_churn.h"

#include <gtest/gtest.h>

#include <string>

namespace animparams {
namespace {

TEST(IdleChurnTest, OnlyOrderInsideEqualKeysAndCaseOfIds) {
  const std::string look1 = "[i1_look]\r\n//new anim\r\n\r\n";
  const std::string look01 = "[i01_look]\r\n//new anim\r\n\r\n";
  const std::string wave = "[k3_wave]\r\n//new anim\r\n\r\n";
  const std::string head = "//c\r\n\r\n";
  const std::string written = head + look01 + look1 + wave;
  struct Case {
    std::string old;
    bool churn;
  } cases[] = {
      {written, true},
      {head + look1 + look01 + wave, true},  // equal keys swap
      {head + look01 + look1 + "[K3_Wave]\r\n//new anim\r\n\r\n", true},
      {head + look1 + "[I01_LOOK]\r\n//new anim\r\n\r\n" + wave, true},
      {head + wave + look01 + look1, false},                               // across keys
      {head + look01 + look1 + "[k3_wave]\r\n//New anim\r\n\r\n", false},  // a line's case
      {head + look01 + look1, false},                                      // a new block
      {head + look01 + look1 + wave + wave, false},                        // a dropped duplicate
      {"//d\r\n\r\n" + look01 + look1 + wave, false},                      // a comment
      {head + "stray\r\n" + look01 + look1 + wave, false},
      {"//c\n\n[i01_look]\n//new anim\n\n[i1_look]\n//new anim\n\n[k3_wave]\n//new anim\n\n",
       false},                                                         // line ends
      {head + look01 + look1 + "[K3_Wave]\r\n//new anim\r\n", false},  // no empty line at the end
      {head + look01 + look1 + "[K3_Wave\r\n//new anim\r\n\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    EXPECT_EQ(c.churn, OnlyReordersOrLowersIds(c.old, written));
  }
}

// A file that starts with a byte-order mark keeps it; without a comment line the mark stands
// right before the empty line that ends the head.
TEST(IdleChurnTest, AByteOrderMarkBeginsTheHead) {
  const std::string look1 = "[i1_look]\r\n//new anim\r\n\r\n";
  const std::string look01 = "[i01_look]\r\n//new anim\r\n\r\n";
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string old, written;
    bool churn;
  } cases[] = {
      {mark + "\r\n" + look1 + look01, mark + "\r\n" + look01 + look1, true},
      {mark + "//c\r\n\r\n" + look1 + look01, mark + "//c\r\n\r\n" + look01 + look1, true},
      {mark + "\r\n[I1_Look]\r\n//new anim\r\n\r\n", mark + "\r\n" + look1, true},
      {"\r\n" + look1 + look01, mark + "\r\n" + look01 + look1, false},  // the mark is new
      {mark + "\r\n" + look1 + look01, "\r\n" + look01 + look1, false},  // or gone
      {mark + "\r\n" + look1, mark + "\r\n" + look01 + look1, false},    // a new block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    EXPECT_EQ(c.churn, OnlyReordersOrLowersIds(c.old, c.written));
  }
}

}  // namespace
}  // namespace animparams
