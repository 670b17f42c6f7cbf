#include "platform/paths.h"

#include <limits.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/eight_bytes.h"

namespace platform {
namespace {

unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Eight bytes of name from at on, upper-cased, the first one highest; zero bytes past the end.
uint64_t UpperBytes(std::string_view name, size_t at) {
  if (at + 8 <= name.size()) return HighFirst(UpperEight(LoadEight(name.data() + at)));
  uint64_t bytes = 0;
  for (size_t i = at; i < at + 8; ++i)
    bytes = (bytes << 8) | (i < name.size() ? Upper(static_cast<unsigned char>(name[i])) : 0u);
  return bytes;
}

// name with a to z as A to Z where they stand for themselves, not as the second byte of a
// two-byte character.
std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (size_t i = 0; i < upper.size(); i += CharSize(name, i))
    upper[i] = static_cast<char>(Upper(static_cast<unsigned char>(upper[i])));
  return upper;
}

// One character of each text equal, letters without regard to case.
bool SameChar(std::string_view a, size_t i, size_t aSize, std::string_view b, size_t j,
              size_t bSize) {
  if (aSize != bSize) return false;
  if (aSize == 1)
    return Upper(static_cast<unsigned char>(a[i])) == Upper(static_cast<unsigned char>(b[j]));
  return a.substr(i, aSize) == b.substr(j, bSize);
}

// NtfsLess for names whose first `from` bytes are the same.
bool NtfsLessFrom(std::string_view a, std::string_view b, size_t from) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // Equal bytes are equal ignoring case: skip them eight at a time, since the names of one
  // directory tend to share long beginnings and sorting a large one compares them often.
  size_t i = from;
  for (uint64_t x, y; i + 8 <= n; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  for (; i < n; ++i) {
    const unsigned char x = Upper(static_cast<unsigned char>(a[i]));
    const unsigned char y = Upper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a.substr(from) < b.substr(from);  // std::string_view compares bytes as unsigned char
}

// Twelve of a name's upper-cased bytes from some place on as two numbers, and where the name is in
// its list: sixteen bytes a name, the most of a large listing's sort.
struct NtfsKey {
  uint64_t high;
  uint32_t low;
  uint32_t index;
};
constexpr size_t kKeyBytes = 12;

NtfsKey KeyOf(const NameList& names, size_t index, size_t at) {
  return {UpperBytes(names[index], at),
          static_cast<uint32_t>(UpperBytes(names[index], at + 8) >> 32),
          static_cast<uint32_t>(index)};
}

bool KeyLess(const NtfsKey& a, const NtfsKey& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// Sorts [begin, end) by their keys as std::sort with KeyLess does, a byte of high at a time from
// the top byte down (byte 7), in place (a listing's keys may be a million): a directory's names
// spread over their first letters, so that a pass or two leave runs short enough for a sort.
void SortKeys(NtfsKey* begin, NtfsKey* end, int byte) {
  const size_t count = static_cast<size_t>(end - begin);
  if (count < 64 || byte < 0) {
    std::sort(begin, end, KeyLess);
    return;
  }
  const int shift = 8 * byte;
  const auto digit = [shift](const NtfsKey& k) { return (k.high >> shift) & 0xff; };
  size_t sizes[256] = {};
  for (const NtfsKey* k = begin; k != end; ++k) ++sizes[digit(*k)];
  if (sizes[digit(*begin)] == count) {
    // One value here: the next byte tells them apart.
    SortKeys(begin, end, byte - 1);
    return;
  }
  size_t starts[256];
  size_t next[256];
  size_t sum = 0;
  for (int d = 0; d < 256; ++d) {
    starts[d] = next[d] = sum;
    sum += sizes[d];
  }
  // Each key is swapped straight into the next free place of its bucket.
  for (size_t d = 0; d < 256; ++d) {
    while (next[d] < starts[d] + sizes[d]) {
      NtfsKey key = begin[next[d]];
      for (size_t to = digit(key); to != d; to = digit(key)) std::swap(key, begin[next[to]++]);
      begin[next[d]++] = key;
    }
  }
  for (int d = 0; d < 256; ++d) {
    if (sizes[d] > 1) SortKeys(begin + starts[d], begin + starts[d] + sizes[d], byte - 1);
  }
}

// Sorts [begin, end) in NTFS order: their names agree, ignoring case, on the bytes before at and
// raw on those before shared, and their keys hold the kKeyBytes bytes from at on.
void SortByKeys(const NameList& names, NtfsKey* begin, NtfsKey* end, size_t at, size_t shared) {
  SortKeys(begin, end, 7);
  for (NtfsKey* run = begin; run != end;) {
    NtfsKey* runEnd = run + 1;
    while (runEnd != end && runEnd->high == run->high && runEnd->low == run->low) ++runEnd;
    if (runEnd - run > 1) {
      // Names that agree ignoring case up to here: the next bytes, or, where they all end, the
      // raw bytes.
      bool goOn = false;
      for (NtfsKey* k = run; k != runEnd && !goOn; ++k)
        goOn = names[k->index].size() > at + kKeyBytes;
      if (goOn) {
        for (NtfsKey* k = run; k != runEnd; ++k) *k = KeyOf(names, k->index, at + kKeyBytes);
        SortByKeys(names, run, runEnd, at + kKeyBytes, shared);
      } else {
        std::sort(run, runEnd, [&](const NtfsKey& a, const NtfsKey& b) {
          return names[a.index].substr(shared) < names[b.index].substr(shared);
        });
      }
    }
    run = runEnd;
  }
}

}  // namespace

bool NtfsLess(std::string_view a, std::string_view b) {
  if (HasLeadBytes()) {
    const std::string x = UpperName(a), y = UpperName(b);
    return x != y ? x < y : a < b;
  }
  return NtfsLessFrom(a, b, 0);
}

void SortNtfs(NameList& names) {
  const size_t count = names.size();
  if (HasLeadBytes()) {
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(count);
    for (size_t i = 0; i < count; ++i) keyed.emplace_back(UpperName(names[i]), i);
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return names[a.second] < names[b.second];
    });
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(keyed[i].second);
    names.Reorder(order);
    return;
  }
  // The bytes that every name begins with decide nothing, so the keys start after them: names that
  // share long beginnings are then told apart by their keys too.
  const std::string_view first = count == 0 ? std::string_view() : names[0];
  size_t shared = first.size();
  for (std::string_view name : names) {
    const size_t n = shared < name.size() ? shared : name.size();
    size_t i = 0;
    while (i + 8 <= n && LoadEight(name.data() + i) == LoadEight(first.data() + i)) i += 8;
    while (i < n && name[i] == first[i]) ++i;
    shared = i;
  }
  // Twelve bytes of each name as two numbers decide most comparisons without touching the names:
  // where they differ, they order the names as NtfsLess does (a name that ends early gives zero
  // bytes, and a name holds no zero byte). Names whose keys tie take the next twelve bytes as
  // their keys, so that a comparison never reads a name from where it lies in memory.
  std::vector<NtfsKey> keys;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i) keys.push_back(KeyOf(names, i, shared));
  SortByKeys(names, keys.data(), keys.data() + keys.size(), shared, shared);
  // The keys go before the names move, so that only the new order, four bytes a name, is alive
  // beside the two copies of the names (a set's records number their ids in 32 bits too).
  std::vector<uint32_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = keys[i].index;
  std::vector<NtfsKey>().swap(keys);
  names.Reorder(order);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (HasLeadBytes()) return UpperName(a) == UpperName(b);
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(static_cast<unsigned char>(a[i])) != Upper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool MatchesWildcard(std::string_view name, std::string_view mask) {
  if (name == "." || name == "..") return false;
  // The scan's masks are "*" and an ending: a look at the end of the name says it, where the loop
  // below would try every place of the ending.
  if (!HasLeadBytes() && !mask.empty() && mask[0] == '*' &&
      mask.find_first_of("*?", 1) == std::string_view::npos) {
    const std::string_view ending = mask.substr(1);
    return name.size() >= ending.size() &&
           EqualIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending);
  }
  // Greedy match with one backtrack point: the last "*" seen. "?" takes one character, which in a
  // double-byte code page may be two bytes.
  size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    const size_t nSize = CharSize(name, n);
    const size_t mSize = m < mask.size() ? CharSize(mask, m) : 0;
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || SameChar(mask, m, mSize, name, n, nSize))) {
      m += mSize;
      n += nSize;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      starName += CharSize(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool PastPathLimit(const std::string& heldName) {
#ifdef _WIN32
  // The "\\?\" form's limit; a name in a double-byte code page has fewer characters than bytes.
  constexpr size_t kLimit = 32767;
  return heldName.size() > kLimit && Wide(heldName).size() > kLimit;
#elif defined(PATH_MAX)
  return heldName.size() >= PATH_MAX;
#else
  return heldName.size() >= 4096;
#endif
}

}  // namespace platform
