// The comparisons and keys by which a parameter set orders its anim ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_list.h"

namespace animparams {

// In a double-byte code page every comparison and lower-casing here leaves the second byte of a
// two-byte character as it is (see platform/code_page.h).

// One byte with A to Z taken as a to z: the rule of every lowering and comparison below, for the
// bytes that stand for themselves.
constexpr unsigned char LowerByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// White space as the C library's scanf sees it in the "C" locale.
constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Compares byte by byte with A to Z taken as a to z, bytes unsigned; a text that ends where the
// other goes on sorts first. Negative, zero or positive like strcmp.
int CompareIgnoringCase(std::string_view a, std::string_view b);

// Replaces A to Z by a to z; every other byte stays.
void LowerInPlace(char* text, size_t size);
inline void LowerInPlace(std::string& text) { LowerInPlace(text.data(), text.size()); }

bool HasCapitals(std::string_view text);

// The suffix ordering's key: the id from its sixth character on, empty for shorter ids.
std::string_view SuffixOf(std::string_view id);

// Suffix ordering: by suffix, then by whole id, both ignoring case.
int CompareSuffixOrder(std::string_view a, std::string_view b);

// The idle ordering's key, read as "%c%d_%s" reads it. Ids that lack that form get defined keys:
// no digits after the first character gives number 0 and the word up to the first white space;
// digits without "_" right after them give the empty word; the number saturates at the int32
// limits; the empty id has first character 0.
struct IdleKey {
  signed char first = 0;     // lower-cased, compared as a signed byte
  std::string_view word;     // compared ignoring case
  bool wordInTrail = false;  // the word begins with the second byte of a two-byte character
  int32_t number = 0;
};
IdleKey ReadIdleKey(std::string_view id);

// Idle ordering of keys: first character, then word, then number.
int CompareIdleKeys(const IdleKey& a, const IdleKey& b);
// CompareIdleKeys of the two ids' keys, in one pass over their words: a sort of ids with long
// shared words reads each word once per comparison, not three times.
int CompareIdleIds(std::string_view a, std::string_view b);

// The first bits of an ordering's key as two numbers, compared high first: where the prefixes of
// two ids differ they order them as the ordering does; equal prefixes leave it to the full
// comparison.
struct KeyPrefix {
  uint64_t high = 0, low = 0;
};
// Suffix ordering: the first sixteen bytes of the suffix, lower-cased. From a later byte of the
// suffix on, they order ids whose suffixes agree before it, ignoring case.
KeyPrefix SuffixOrderPrefix(std::string_view id, size_t from = 0);
// How many first bytes of their suffixes all of ids agree on, ignoring case (0 in a double-byte
// code page). Ids: a std::vector<std::string_view> or a platform::NameList.
template <class Ids = std::vector<std::string_view>>
size_t SharedSuffixLength(const Ids& ids);
// Idle ordering: the first character and the word's first ten bytes, lower-cased; then, for a
// word of at most ten bytes without a zero byte, the number.
KeyPrefix IdleOrderPrefix(const IdleKey& key);
// True when ids whose idle prefixes equal this one have equal keys: a word of at most ten bytes
// without a zero byte, outside a double-byte code page.
bool IdleOrderPrefixDecides(const KeyPrefix& prefix);
// IdleOrderPrefix with the word from a later byte on: for ids whose words agree before it, ignoring
// case, it orders them as the idle ordering does (the first character still comes first).
KeyPrefix IdleOrderPrefix(IdleKey key, size_t from);
// How many first bytes of their idle words all of ids agree on, ignoring case (0 in a double-byte
// code page). Ids as for SharedSuffixLength.
template <class Ids = std::vector<std::string_view>>
size_t SharedIdleWordLength(const Ids& ids);

}  // namespace animparams
