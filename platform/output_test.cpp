#include "platform/output.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <string>
#include <vector>

namespace platform {
namespace {

#ifdef _WIN32
// A console is handed the characters that the ANSI bytes stand for (wine's console is not
// Windows's, so the writes are seen here): under 1252 "\xe9" is "é", whatever the console's OEM
// code page would make of the byte; a long text goes in pieces that end with their lines.
TEST(OutputTest, AConsoleGetsTheCharactersOfTheAnsiBytes) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252";
  std::vector<std::wstring> pieces;
  const auto keep = [&](const std::wstring& piece) {
    pieces.push_back(piece);
    return 0;
  };
  EXPECT_EQ(0, WriteToConsole("AnimId <caf\xe9> \tadded.\nAcc\xe8s refus\xe9.", Translation::kText,
                              keep));
  EXPECT_EQ(std::vector<std::wstring>{L"AnimId <caf\u00e9> \tadded.\r\nAcc\u00e8s refus\u00e9."},
            pieces);
  pieces.clear();
  EXPECT_EQ(0, WriteToConsole("+[caf\xe9]\r\n", Translation::kNone, keep));
  EXPECT_EQ(std::vector<std::wstring>{L"+[caf\u00e9]\r\n"}, pieces);
  pieces.clear();
  std::string lines;
  while (lines.size() < 40000) lines += "AnimId <caf\xe9> \tadded.\n";
  EXPECT_EQ(0, WriteToConsole(lines, Translation::kNone, keep));
  EXPECT_LT(1u, pieces.size());
  std::wstring whole;
  for (const std::wstring& piece : pieces) {
    EXPECT_EQ(L'\n', piece.back());
    whole += piece;
  }
  EXPECT_EQ(lines.size(), whole.size());
  EXPECT_EQ(std::wstring::npos, whole.find(L'\u00da'));  // never the OEM reading "Ú"
  // A piece the console refuses stops the write with its error.
  EXPECT_EQ(ERROR_NO_DATA, WriteToConsole(lines, Translation::kText, [](const std::wstring&) {
              return static_cast<int>(ERROR_NO_DATA);
            }));
}
#endif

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
