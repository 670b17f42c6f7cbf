/*
 * Sends views of one text through TextPieces and checks by size and address that iteration gives
 * back the same views, so a wrong offset fails even where the characters match.
 */
#include "animparams/text_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace animparams {
namespace {

// Every piece comes back as it went in: short ones packed, an empty one, one of 16 MiB kept whole.
TEST(TextPiecesTest, GivesBackEachPiece) {
  const std::string text = "[a_80_walk]\nspeed=1.7\n" + std::string(size_t{1} << 24, 'x') + "\n";
  const std::string_view all(text);
  // The two long views straddle the size limit: 2^24 bytes overflow the 24-bit size field and go
  // to large, while 2^24 - 1 bytes are still packed.
  const std::vector<std::string_view> pieces = {all.substr(1, 9),
                                                std::string_view(),
                                                all.substr(12, 10),
                                                all.substr(22, size_t{1} << 24),
                                                all.substr(22, (size_t{1} << 24) - 1),
                                                all.substr(text.size() - 1, 1)};
  TextPieces packed(text.data());
  for (std::string_view piece : pieces) packed.push_back(piece);
  ASSERT_EQ(pieces.size(), packed.size());
  size_t i = 0;
  for (std::string_view piece : packed) {
    EXPECT_EQ(pieces[i].size(), piece.size()) << i;
    // An empty piece is packed with offset 0, so its address is not kept and only its size counts.
    EXPECT_TRUE(pieces[i].empty() || pieces[i].data() == piece.data()) << i;
    ++i;
  }
}

}  // namespace
}  // namespace animparams
