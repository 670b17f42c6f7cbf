#include "platform/output.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(OutputTest, CarriageReturnsAsTextModeWritesThem) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"End.\n", "End.\r\n"},
      {"\n\n", "\r\n\r\n"},
      // A line of a file that already ends with CR LF, in a diff: text mode adds its CR anyway.
      {"+[a]\r\n", "+[a]\r\r\n"},
      {"lone\rcr", "lone\rcr"},
      {std::string("nul=\0\x1a\n", 7), std::string("nul=\0\x1a\r\n", 8)},
      {"no line feed", "no line feed"},
  };
  for (const auto& c : cases) {
    std::string text = "kept";
    AppendWithCarriageReturns(c.bytes, &text);
    EXPECT_EQ("kept" + c.expected, text) << c.bytes;
  }
}

TEST(OutputTest, PiecesEndWithTheirLines) {
  const struct {
    std::string text;
    size_t limit;
    size_t expected;
  } cases[] = {
      {"", 4, 0},
      {"abcd", 4, 4},
      {"ab\ncd\nef", 7, 6},
      {"ab\ncd\nef", 6, 6},
      {"ab\ncd\nef", 5, 3},
      {"abcdef\n", 4, 4},  // a line longer than a piece is cut where the
                           // piece ends
      {"\nabcdef", 4, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, FirstPiece(c.text, c.limit)) << c.text << " " << c.limit;
  }
}

}  // namespace
}  // namespace platform
