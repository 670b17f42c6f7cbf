#include "animparams/anim_text.h"

#include <climits>
#include <cstring>

#include "animparams/text_pieces.h"
#include "platform/code_page.h"
#include "platform/eight_bytes.h"

namespace animparams {
namespace {

// Whether any of eight bytes is white space (see IsSpace).
bool HasSpace(uint64_t bytes) {
  return (platform::BytesIn(bytes, '\t', '\r') | platform::BytesIn(bytes, ' ', ' ')) != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WordAt(std::string_view text, size_t from) {
  size_t end = from;
  // Eight bytes at a time up to the eight that hold white space: an idle set's sort reads the word
  // of both ids at each comparison, and words may run to hundreds of bytes.
  while (end + 8 <= text.size()) {
    if (HasSpace(platform::LoadEight(text.data() + end))) break;
    end += 8;
  }
  while (end < text.size() && !IsSpace(text[end])) ++end;
  return text.substr(from, end - from);
}

// Walks a text byte by byte, lower-casing only the bytes that stand for themselves: in a
// double-byte code page the second byte of a two-byte character is left as it is. A text cut out
// of an id may begin with such a second byte (inTrail).
class Folder {
 public:
  Folder(std::string_view text, bool inTrail) : text_(text), trail_(inTrail) {}
  unsigned char Next() {
    const unsigned char b = static_cast<unsigned char>(text_[at_]);
    const bool trail = trail_;
    trail_ = !trail && platform::IsLeadByte(text_[at_]) && at_ + 1 < text_.size();
    ++at_;
    return trail ? b : LowerByte(b);
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  bool trail_;
};

// CompareIgnoringCase for texts that may begin with the second byte of a two-byte character.
int CompareFolded(std::string_view a, bool aInTrail, std::string_view b, bool bInTrail) {
  if (!platform::HasLeadBytes()) return CompareIgnoringCase(a, b);
  Folder x(a, aInTrail), y(b, bInTrail);
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char p = x.Next(), q = y.Next();
    if (p != q) return p < q ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// count bytes of text from at on, lower-cased, the first one highest; zero bytes past its end,
// which sort before (or with) any byte that a longer text holds there.
uint64_t FoldedBytes(std::string_view text, size_t at, size_t count, bool inTrail) {
  uint64_t bytes = 0;
  if (platform::HasLeadBytes()) {
    Folder folder(text, inTrail);
    for (size_t i = 0; i < at && i < text.size(); ++i) folder.Next();
    for (size_t i = at; i < at + count; ++i)
      bytes = (bytes << 8) | (i < text.size() ? folder.Next() : 0u);
    return bytes;
  }
  if (count == 8 && at + 8 <= text.size())
    return platform::HighFirst(platform::LowerEight(platform::LoadEight(text.data() + at)));
  for (size_t i = at; i < at + count; ++i)
    bytes = (bytes << 8) | (i < text.size() ? LowerByte(static_cast<unsigned char>(text[i])) : 0u);
  return bytes;
}

constexpr size_t kSuffixStart = 5;

bool SuffixInTrail(std::string_view id) { return platform::IsTrailByte(id, kSuffixStart); }

}  // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  if (platform::HasLeadBytes()) return CompareFolded(a, false, b, false);
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // Eight bytes at a time: ids of one set often share long beginnings, and a comparison in a
  // large set may read all of them.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    // The bytes below find which one differs first.
    if (x != y && platform::LowerEight(x) != platform::LowerEight(y)) break;
  }
  for (; i < n; ++i) {
    const unsigned char x = LowerByte(static_cast<unsigned char>(a[i]));
    const unsigned char y = LowerByte(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void LowerInPlace(char* text, size_t size) {
  if (platform::HasLeadBytes()) {
    const std::string_view view(text, size);
    for (size_t i = 0; i < size; i += platform::CharSize(view, i))
      text[i] = static_cast<char>(LowerByte(static_cast<unsigned char>(text[i])));
    return;
  }
  for (size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>(LowerByte(static_cast<unsigned char>(text[i])));
}

bool HasCapitals(std::string_view text) {
  if (platform::HasLeadBytes()) {
    for (size_t i = 0; i < text.size(); i += platform::CharSize(text, i)) {
      if (text[i] >= 'A' && text[i] <= 'Z') return true;
    }
    return false;
  }
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

std::string_view SuffixOf(std::string_view id) {
  return id.size() > kSuffixStart ? id.substr(kSuffixStart) : std::string_view();
}

int CompareSuffixOrder(std::string_view a, std::string_view b) {
  const int bySuffix = CompareFolded(SuffixOf(a), SuffixInTrail(a), SuffixOf(b), SuffixInTrail(b));
  return bySuffix != 0 ? bySuffix : CompareIgnoringCase(a, b);
}

namespace {

// ReadIdleKey up to its word: the key without the word, and where the word begins (the id's end
// for a key without one).
IdleKey ReadIdleHead(std::string_view id, size_t* wordAt) {
  IdleKey key;
  *wordAt = id.size();
  if (id.empty()) return key;
  key.first = static_cast<signed char>(LowerByte(static_cast<unsigned char>(id[0])));
  size_t i = 1;
  while (i < id.size() && IsSpace(id[i])) ++i;
  bool negative = false;
  if (i < id.size() && (id[i] == '+' || id[i] == '-')) negative = id[i++] == '-';
  const size_t digits = i;
  int64_t value = 0;
  for (; i < id.size() && IsDigit(id[i]); ++i) {
    if (value <= static_cast<int64_t>(INT32_MAX) + 1) value = value * 10 + (id[i] - '0');
  }
  if (i == digits) {
    *wordAt = 1;
    key.wordInTrail = platform::IsTrailByte(id, 1);
    return key;
  }
  if (negative) value = -value;
  key.number = value > INT32_MAX   ? INT32_MAX
               : value < INT32_MIN ? INT32_MIN
                                   : static_cast<int32_t>(value);
  if (i < id.size() && id[i] == '_') {
    ++i;
    while (i < id.size() && IsSpace(id[i])) ++i;
    *wordAt = i;
  }
  return key;
}

// CompareIgnoringCase of the words that begin at i in a and at j in b, each up to its first white
// space, without finding their ends first.
int CompareWords(std::string_view a, size_t i, std::string_view b, size_t j) {
  while (i + 8 <= a.size() && j + 8 <= b.size()) {
    const uint64_t x = platform::LoadEight(a.data() + i), y = platform::LoadEight(b.data() + j);
    // Where x holds no white space and the eight agree, y holds none either; equal bytes need no
    // lowering, and in ids that share long words most of them are equal.
    if (HasSpace(x) || (x != y && platform::LowerEight(x) != platform::LowerEight(y))) break;
    i += 8;
    j += 8;
  }
  for (;; ++i, ++j) {
    const bool aEnds = i == a.size() || IsSpace(a[i]), bEnds = j == b.size() || IsSpace(b[j]);
    if (aEnds || bEnds) return aEnds == bEnds ? 0 : aEnds ? -1 : 1;
    const unsigned char x = LowerByte(static_cast<unsigned char>(a[i]));
    const unsigned char y = LowerByte(static_cast<unsigned char>(b[j]));
    if (x != y) return x < y ? -1 : 1;
  }
}

}  // namespace

IdleKey ReadIdleKey(std::string_view id) {
  size_t wordAt;
  IdleKey key = ReadIdleHead(id, &wordAt);
  key.word = WordAt(id, wordAt);
  return key;
}

int CompareIdleIds(std::string_view a, std::string_view b) {
  if (platform::HasLeadBytes()) return CompareIdleKeys(ReadIdleKey(a), ReadIdleKey(b));
  size_t i, j;
  const IdleKey x = ReadIdleHead(a, &i), y = ReadIdleHead(b, &j);
  if (x.first != y.first) return x.first < y.first ? -1 : 1;
  const int byWord = CompareWords(a, i, b, j);
  if (byWord != 0) return byWord;
  if (x.number != y.number) return x.number < y.number ? -1 : 1;
  return 0;
}

int CompareIdleKeys(const IdleKey& a, const IdleKey& b) {
  if (a.first != b.first) return a.first < b.first ? -1 : 1;
  const int byWord = CompareFolded(a.word, a.wordInTrail, b.word, b.wordInTrail);
  if (byWord != 0) return byWord;
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  return 0;
}

KeyPrefix SuffixOrderPrefix(std::string_view id, size_t from) {
  const std::string_view suffix = SuffixOf(id);
  const bool inTrail = SuffixInTrail(id);
  return {FoldedBytes(suffix, from, 8, inTrail), FoldedBytes(suffix, from + 8, 8, inTrail)};
}

template <class Ids>
size_t SharedSuffixLength(const Ids& ids) {
  if (ids.empty() || platform::HasLeadBytes()) return 0;
  const std::string_view first = SuffixOf(ids[0]);
  size_t shared = first.size();
  for (std::string_view id : ids) {
    const std::string_view suffix = SuffixOf(id);
    const size_t n = shared < suffix.size() ? shared : suffix.size();
    size_t i = 0;
    // Eight bytes at a time: the suffixes of a long shape share hundreds of bytes.
    while (i + 8 <= n && platform::LowerEight(platform::LoadEight(suffix.data() + i)) ==
                             platform::LowerEight(platform::LoadEight(first.data() + i)))
      i += 8;
    while (i < shared && i < suffix.size() &&
           LowerByte(static_cast<unsigned char>(suffix[i])) ==
               LowerByte(static_cast<unsigned char>(first[i])))
      ++i;
    shared = i;
    if (shared == 0) break;  // most sets: the first bytes differ somewhere
  }
  return shared;
}

KeyPrefix IdleOrderPrefix(const IdleKey& key) {
  // high: the first character (signed; shifted by 0x80 it compares unsigned), word bytes 0 to 6.
  // low: word bytes 7 to 9 in bits 40 to 63; bit 32 set when the word may go on beyond them (more
  // than ten bytes, or a zero byte that the padding cannot tell apart); else the number, shifted to
  // compare unsigned. Where bytes 0 to 9 agree, a word that ends within them is a beginning of one
  // that goes on, so it sorts first, and two that end within them are equal.
  KeyPrefix prefix;
  prefix.high = (uint64_t{static_cast<uint8_t>(key.first) ^ 0x80u} << 56) |
                FoldedBytes(key.word, 0, 7, key.wordInTrail);
  prefix.low = FoldedBytes(key.word, 7, 3, key.wordInTrail) << 40;
  if (key.word.size() > 10 || key.word.find('\0') != std::string_view::npos) {
    prefix.low |= uint64_t{1} << 32;
  } else {
    prefix.low |= static_cast<uint32_t>(key.number) ^ 0x80000000u;
  }
  return prefix;
}

bool IdleOrderPrefixDecides(const KeyPrefix& prefix) {
  return (prefix.low & (uint64_t{1} << 32)) == 0 && !platform::HasLeadBytes();
}

KeyPrefix IdleOrderPrefix(IdleKey key, size_t from) {
  key.word.remove_prefix(from);
  return IdleOrderPrefix(key);
}

template <class Ids>
size_t SharedIdleWordLength(const Ids& ids) {
  if (ids.empty() || platform::HasLeadBytes()) return 0;
  const IdleKey first = ReadIdleKey(ids[0]);
  size_t shared = first.word.size();
  for (std::string_view id : ids) {
    const std::string_view word = ReadIdleKey(id).word;
    const size_t n = shared < word.size() ? shared : word.size();
    size_t i = 0;
    while (i + 8 <= n && platform::LowerEight(platform::LoadEight(word.data() + i)) ==
                             platform::LowerEight(platform::LoadEight(first.word.data() + i)))
      i += 8;
    while (i < n && LowerByte(static_cast<unsigned char>(word[i])) ==
                        LowerByte(static_cast<unsigned char>(first.word[i])))
      ++i;
    shared = i;
    if (shared == 0) break;  // most sets: the first bytes differ somewhere
  }
  return shared;
}

template size_t SharedSuffixLength(const std::vector<std::string_view>&);
template size_t SharedSuffixLength(const platform::NameList&);
template size_t SharedSuffixLength(const TextPieces&);
template size_t SharedIdleWordLength(const std::vector<std::string_view>&);
template size_t SharedIdleWordLength(const platform::NameList&);
template size_t SharedIdleWordLength(const TextPieces&);

}  // namespace animparams
