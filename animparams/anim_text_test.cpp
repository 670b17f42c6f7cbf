#include "animparams/anim_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <random>
#include <string>

#include "platform/code_page.h"

namespace animparams {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(AnimTextTest, ComparesIgnoringCase) {
  struct Case {
    std::string a, b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},
      {"a", "ab", -1},
      {"", "", 0},
      {"_", "a", -1},
      {"9", "_", -1},
      {"Z", "_", 1},
      {"\x80", "z", 1},
      {std::string("a\0b", 3), "a", 1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sign, Sign(CompareIgnoringCase(c.a, c.b))) << c.a;
}

// The comparison folds eight bytes at a time: it must agree with the byte-by-byte rule for every
// byte around the capitals' edges, at every place within and across the eight-byte words.
TEST(AnimTextTest, ComparesIgnoringCaseAsByteByByte) {
  const auto plain = [](const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const auto lower = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + 32 : u;
      };
      if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  };
  const char alphabet[] = {'@',  'A',    'Z',    '[',    '`',    'a',    'z',    '{',
                           '\0', '\x7f', '\x80', '\xc1', '\xda', '\xe1', '\xfa', '\xff'};
  std::mt19937 random(16);
  for (int round = 0; round < 50000; ++round) {
    std::string a;
    for (size_t n = random() % 40; n > 0; --n) a += alphabet[random() % sizeof alphabet];
    std::string b = a;
    // Mostly the same text with a change or two, so that long equal runs are compared.
    for (size_t n = random() % 3; n > 0 && !b.empty(); --n)
      b[random() % b.size()] = alphabet[random() % sizeof alphabet];
    if (random() % 4 == 0) b.resize(random() % (b.size() + 1));
    ASSERT_EQ(plain(a, b), Sign(CompareIgnoringCase(a, b)))
        << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
}

TEST(AnimTextTest, SuffixOfShortIdsIsEmpty) {
  EXPECT_EQ("", SuffixOf(""));
  EXPECT_EQ("", SuffixOf("a_80_"));
  EXPECT_EQ("w", SuffixOf("a_80_w"));
  EXPECT_EQ("walk_03", SuffixOf("a_80_walk_03"));
}

TEST(AnimTextTest, ReadsIdleKeys) {
  struct Case {
    std::string id;
    signed char first;
    std::string word;
    int32_t number;
  } cases[] = {
      {"k1_wave", 'k', "wave", 1},
      {"K01_Wave", 'k', "Wave", 1},
      {"k+1_wave", 'k', "wave", 1},
      {"k-2_b", 'k', "b", -2},
      {"k 3_a", 'k', "a", 3},
      {"k1_ wave", 'k', "wave", 1},
      {"k1_wave extra", 'k', "wave", 1},
      {"x_y", 'x', "_y", 0},
      {"k wave", 'k', "", 0},
      {"k+_x", 'k', "+_x", 0},
      {"k12wave", 'k', "", 12},
      {"k1_", 'k', "", 1},
      {"k", 'k', "", 0},
      {"", 0, "", 0},
      {"k99999999999_a", 'k', "a", INT32_MAX},
      {"k-99999999999_a", 'k', "a", INT32_MIN},
      {"k2147483647_a", 'k', "a", INT32_MAX},
      {"k-2147483648_a", 'k', "a", INT32_MIN},
      {"\xe9"
       "1_a",
       static_cast<signed char>(0xe9), "a", 1},
  };
  for (const Case& c : cases) {
    const IdleKey key = ReadIdleKey(c.id);
    EXPECT_EQ(c.first, key.first) << c.id;
    EXPECT_EQ(c.word, key.word) << c.id;
    EXPECT_EQ(c.number, key.number) << c.id;
  }
}

TEST(AnimTextTest, IdleKeysOrderByFirstWordNumber) {
  // A byte of 0x80 or above is a negative first character and sorts before ASCII.
  EXPECT_LT(CompareIdleKeys(ReadIdleKey("\x80"
                                        "1_a"),
                            ReadIdleKey("a1_a")),
            0);
  EXPECT_LT(CompareIdleKeys(ReadIdleKey("a9_a"), ReadIdleKey("a1_b")), 0);
  EXPECT_LT(CompareIdleKeys(ReadIdleKey("a-1_a"), ReadIdleKey("a0_a")), 0);
  EXPECT_EQ(0, CompareIdleKeys(ReadIdleKey("a01_a"), ReadIdleKey("A1_A")));
}

// Idle words of many bytes end at the first white space, wherever it falls in the eight-byte steps
// of the scan; bytes whose low seven bits are white space (0x89, 0xa0) are none.
TEST(AnimTextTest, LongIdleWordsEndAtWhiteSpace) {
  const std::string word = "hero_knight_sword_hero_knight_sword_";
  for (size_t at = 1; at <= word.size(); ++at) {  // white space right after "_" is skipped
    for (const char* space : {" ", "\t", "\n", "\v", "\f", "\r"}) {
      const std::string id = "k1_" + word.substr(0, at) + space + "tail";
      EXPECT_EQ(word.substr(0, at), ReadIdleKey(id).word) << at;
    }
    for (const char* none : {"\x89", "\xa0", "\x08", "!"}) {
      const std::string rest = word.substr(0, at) + none + "tail";
      EXPECT_EQ(rest, ReadIdleKey("k1_" + rest).word) << at;
    }
  }
}

// The one-pass comparison of idle ids agrees with comparing their keys, on ids of every form: long
// words in mixed case that share their beginnings, white space within and around them, signs,
// numbers with and without "_".
TEST(AnimTextTest, IdleIdsCompareAsTheirKeys) {
  std::mt19937 random(3);
  const std::string shared = "hero_knight_sword_hero_knight_sword_hero_";
  const char* const heads[] = {"k1_",         "K1_", "k01_", "k 1_ ", "k-1_", "k1",
                               "k",           "",    "K",    "k_",    "k12_",
                               "\xe9\x31_",  // \x31: "1", which the escape would swallow
                               "k2147483648_"};
  const char tail[] = "aA@[`{_0 \t\x89\xa0";
  const auto id = [&] {
    std::string s = heads[random() % (sizeof heads / sizeof heads[0])];
    std::string word = shared.substr(0, random() % (shared.size() + 1));
    for (char& c : word) {
      if (random() % 4 == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    s += word;
    for (size_t n = random() % 12; n > 0; --n) s += tail[random() % (sizeof tail - 1)];
    return s;
  };
  for (int i = 0; i < 50000; ++i) {
    const std::string a = id(), b = id();
    EXPECT_EQ(Sign(CompareIdleKeys(ReadIdleKey(a), ReadIdleKey(b))), Sign(CompareIdleIds(a, b)))
        << a << " | " << b;
  }
}

// The suffix ordering's keys and shared lengths, read eight bytes at a time, agree with the
// comparisons byte by byte: ids with long shared beginnings of mixed case, and the bytes on both
// sides of A to Z and a to z.
TEST(AnimTextTest, SuffixKeysAgreeWithTheComparison) {
  // In a double-byte code page no length is shared, and the bytes above 0x80 open characters.
  if (platform::HasLeadBytes()) GTEST_SKIP() << "needs a code page of single bytes";
  std::mt19937 random(5);
  const char alphabet[] = "aAzZ@[`{_0\xc1\xe1";
  const std::string shared = "a_80_hero_knight_sword_hero_knight_sword_";
  const auto id = [&] {
    std::string s = shared.substr(0, 5 + random() % (shared.size() - 4));
    for (char& c : s) {
      if (random() % 4 == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (size_t n = random() % 20; n > 0; --n) s += alphabet[random() % (sizeof alphabet - 1)];
    return s;
  };
  const auto plainShared = [](std::string_view a, std::string_view b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && CompareIgnoringCase(a.substr(i, 1), b.substr(i, 1)) == 0)
      ++i;
    return i;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string a = id(), b = id();
    const size_t both = plainShared(SuffixOf(a), SuffixOf(b));
    EXPECT_EQ(both, SharedSuffixLength({a, b})) << a << " " << b;
    const size_t from = random() % (both + 1);
    const KeyPrefix pa = SuffixOrderPrefix(a, from), pb = SuffixOrderPrefix(b, from);
    if (pa.high != pb.high || pa.low != pb.low) {
      const bool keyLess = pa.high != pb.high ? pa.high < pb.high : pa.low < pb.low;
      EXPECT_EQ(CompareSuffixOrder(a, b) < 0, keyLess) << a << " " << b << " " << from;
    } else {
      // Equal keys: the suffixes agree on the sixteen bytes, or end together within them.
      const size_t as = SuffixOf(a).size(), bs = SuffixOf(b).size();
      EXPECT_TRUE(both >= from + 16 || (as == bs && both == as)) << a << " " << b << " " << from;
    }
  }
}

// The idle ordering's keys from a later byte of the word on, and the shared length of the words,
// agree with comparing the keys: ids of several first characters and numbers, whose words share
// long beginnings in mixed case.
TEST(AnimTextTest, IdleKeysFromLaterBytesAgreeWithTheComparison) {
  if (platform::HasLeadBytes()) GTEST_SKIP() << "needs a code page of single bytes";
  std::mt19937 random(9);
  const std::string shared = "hero_knight_sword_hero_knight_sword_";
  const char* const heads[] = {"i1_", "I1_", "i2_", "k1_", "i01_ "};
  const char tail[] = "aA@[`{_0 9";
  const auto id = [&] {
    std::string word = shared.substr(0, random() % (shared.size() + 1));
    for (char& c : word) {
      if (random() % 4 == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (size_t n = random() % 14; n > 0; --n) word += tail[random() % (sizeof tail - 1)];
    return heads[random() % (sizeof heads / sizeof heads[0])] + word;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string a = id(), b = id();
    const IdleKey ka = ReadIdleKey(a), kb = ReadIdleKey(b);
    size_t both = 0;
    while (both < ka.word.size() && both < kb.word.size() &&
           CompareIgnoringCase(ka.word.substr(both, 1), kb.word.substr(both, 1)) == 0)
      ++both;
    EXPECT_EQ(both, SharedIdleWordLength({a, b})) << a << " | " << b;
    const size_t from = random() % (both + 1);
    const KeyPrefix pa = IdleOrderPrefix(ka, from), pb = IdleOrderPrefix(kb, from);
    if (pa.high != pb.high || pa.low != pb.low) {
      const bool keyLess = pa.high != pb.high ? pa.high < pb.high : pa.low < pb.low;
      EXPECT_EQ(CompareIdleKeys(ka, kb) < 0, keyLess) << a << " | " << b << " " << from;
    }
  }
}

// Code page 932: 0x83 opens a two-byte character, and "\x83\x41" (ア) is no "A".
TEST(AnimTextTest, DoubleByteTrailBytesKeepTheirCase) {
  if (!platform::IsLeadByte('\x83')) GTEST_SKIP() << "needs a double-byte ANSI code page (932)";
  std::string id = "K1_\x83\x41\x83\x43";
  LowerInPlace(id);
  EXPECT_EQ("k1_\x83\x41\x83\x43", id);
  EXPECT_FALSE(HasCapitals("\x83\x41"));
  EXPECT_EQ(-1, Sign(CompareIgnoringCase("\x83\x41", "\x83\x61")));
  EXPECT_EQ(0, CompareIgnoringCase("A\x83\x41", "a\x83\x41"));
  // The suffix begins at byte 5, here the second byte of a character; so does the idle word.
  const std::string a = "a_80\x83\x41x", b = "a_80\x83\x61x";
  EXPECT_EQ(-1, Sign(CompareSuffixOrder(a, b)));
  const KeyPrefix pa = SuffixOrderPrefix(a), pb = SuffixOrderPrefix(b);
  EXPECT_TRUE(pa.high < pb.high);
  const IdleKey ka = ReadIdleKey("\x83\x41x"), kb = ReadIdleKey("\x83\x61x");
  EXPECT_TRUE(ka.wordInTrail);
  EXPECT_EQ(-1, Sign(CompareIdleKeys(ka, kb)));
  EXPECT_TRUE(IdleOrderPrefix(ka).high < IdleOrderPrefix(kb).high);
}

}  // namespace
}  // namespace animparams
