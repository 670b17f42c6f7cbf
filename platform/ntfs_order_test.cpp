// NtfsLess skips equal bytes eight at a time: it must order names exactly as the byte-by-byte rule
// does, wherever within or beyond the first eight bytes the names differ, and in case only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace {

// Bytes unsigned with a to z taken as A to Z; the shorter name first; ties by the raw bytes.
bool PlainNtfsLess(const std::string& a, const std::string& b) {
  const auto upper = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - 32 : u;
  };
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return upper(a[i]) < upper(b[i]);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

TEST(NtfsOrderTest, TableOfNames) {
  struct Case {
    std::string a, b;
    bool less;
  };
  const Case cases[] = {
      {"a_80_walk_01.anm", "a_80_walk_02.anm", true},  // differ after eight equal bytes
      {"a_80_walk_02.anm", "a_80_walk_01.anm", false},
      {"a_80_Walk_02.anm", "a_80_walk_01.anm", false},  // case within the first eight, then 2 > 1
      {"a_80_walk_01.anm", "A_80_WALK_01.anm", false},  // equal ignoring case: raw bytes decide
      {"A_80_WALK_01.anm", "a_80_walk_01.anm", true},
      {"a_80_walk_", "a_80_walk_01", true},  // a name that ends first
      {"a_80_walk_01", "a_80_walk_", false},
      {"abcdefgh_", "abcdefgh\xe9", true},  // unsigned bytes
      {"abcdefgh", "abcdefgh", false},
      {"abcdefgh[", "abcdefghz", false},  // z is taken as Z, which "[" follows
  };
  for (const Case& c : cases) EXPECT_EQ(c.less, platform::NtfsLess(c.a, c.b)) << c.a << " " << c.b;
}

TEST(NtfsOrderTest, AgreesWithTheByteByByteRule) {
  std::mt19937 random(7);
  const char alphabet[] = "aA_zZ0[\xe9";
  const auto name = [&] {
    std::string s = std::string("a_80_walk").substr(0, random() % 10);
    for (size_t n = random() % 12; n > 0; --n) s += alphabet[random() % (sizeof alphabet - 1)];
    return s;
  };
  for (int i = 0; i < 100000; ++i) {
    const std::string a = name(), b = name();
    ASSERT_EQ(PlainNtfsLess(a, b), platform::NtfsLess(a, b)) << a << " " << b;
  }
}

TEST(NtfsOrderTest, SortGivesTheByteByByteOrder) {
  const char alphabet[] = "aA_zZ0[.\xe9";
  // Beginnings of random length, so that the first sixteen bytes often tie; then beginnings that
  // every name shares (once the whole name), which the sort's keys skip.
  // Last, beginnings in mixed case, so that names tie ignoring case over many sixteen-byte keys.
  const struct {
    std::string begin;
    size_t least;  // the shortest part of it that a name begins with
    bool mixCase;  // each letter of the beginning a capital at random
    int count;     // names; from 4,096 on the keys are sorted a byte at a time
  } kCases[] = {{"a_80_walk_long_name", 0, false, 20000},
                {"a_80_hero_knight_sword_", 23, false, 20000},
                {"Aa", 2, false, 20000},
                {"i12_hero_knight_sword_hero_knight_sword_hero_knight_sword_", 1, true, 20000},
                {"a_80_walk_long_name", 0, true, 100000},
                {"Aa", 2, false, 70000}};
  for (const auto& c : kCases) {
    std::mt19937 random(11);
    std::vector<std::string> names;
    for (int i = 0; i < c.count; ++i) {
      std::string s = c.begin.substr(0, c.least + random() % (c.begin.size() - c.least + 1));
      for (size_t k = 1; c.mixCase && k < s.size(); ++k) {
        if (random() % 8 == 0)
          s[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
      }
      for (size_t n = random() % 6; n > 0; --n) s += alphabet[random() % (sizeof alphabet - 1)];
      names.push_back(s);
    }
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), PlainNtfsLess);
    platform::NameList list;
    for (const std::string& name : names) list.Add(name);
    platform::SortNtfs(list);
    EXPECT_EQ(expected, list.Strings()) << c.begin;
  }
}

}  // namespace
