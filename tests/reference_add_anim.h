// The plain AddAnim, for the tests only: a linear scan from the first entry for every id, entries
// held by value, written step by step as the ordered insertion is described and independent of
// the set's own key reading, so that it cross-checks the indexed AddAnim.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"

namespace reference {

using animparams::AnimEntry;

// A parameter set as the plain algorithm keeps it.
struct PlainSet {
  bool initialized = false;
  int32_t animType = 0;
  std::vector<AnimEntry> entries;
  // What AddAnim printed, appended call after call.
  std::string printed;

  void AddAnim(std::string& animId, const AnimEntry* entry = nullptr);

  // The text that Write writes for the entries, after the given comment lines.
  std::string Render(const std::vector<std::string>& comments) const;
};

namespace plain {

inline char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline void LowerCase(std::string& text) {
  for (char& c : text) c = Folded(c);
}

// strcmp on the folded bytes, taken as unsigned; a text that ends first sorts first.
inline int CompareFolded(const std::string& a, const std::string& b) {
  for (size_t i = 0;; ++i) {
    if (i == a.size() || i == b.size()) {
      if (a.size() == b.size()) return 0;
      return i == a.size() ? -1 : 1;
    }
    const unsigned char x = static_cast<unsigned char>(Folded(a[i]));
    const unsigned char y = static_cast<unsigned char>(Folded(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
}

// From the sixth character on; nothing for ids of five characters or fewer.
inline std::string Suffix(const std::string& id) {
  return id.size() < 6 ? std::string() : id.substr(5);
}

// White space as "%d" and "%s" skip it.
inline bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

struct Key {
  int first = 0;  // the first byte as a signed char
  std::string word;
  int64_t number = 0;
};

// "%c%d_%s": the first byte; a number (blanks and one sign before its digits, saturating at the
// int32 limits); "_" right after the digits; the word after blanks, up to the next blank. Without
// digits the number is 0 and the word starts right after the first byte; digits without "_" after
// them leave the word empty. The empty id has the first byte 0.
inline Key ReadKey(const std::string& id) {
  Key key;
  if (id.empty()) return key;
  key.first = static_cast<signed char>(id[0]);
  size_t at = 1;
  while (at < id.size() && Blank(id[at])) ++at;
  int64_t sign = 1;
  if (at < id.size() && (id[at] == '-' || id[at] == '+')) {
    if (id[at] == '-') sign = -1;
    ++at;
  }
  const size_t firstDigit = at;
  int64_t magnitude = 0;
  while (at < id.size() && id[at] >= '0' && id[at] <= '9') {
    magnitude = magnitude * 10 + (id[at] - '0');
    if (magnitude > 10000000000LL) magnitude = 10000000000LL;  // far beyond int32 either way
    ++at;
  }
  size_t wordAt = 1;
  if (at == firstDigit) {
    key.number = 0;
  } else {
    key.number = sign * magnitude;
    if (key.number > INT32_MAX) key.number = INT32_MAX;
    if (key.number < INT32_MIN) key.number = INT32_MIN;
    if (at == id.size() || id[at] != '_') return key;
    wordAt = at + 1;
    while (wordAt < id.size() && Blank(id[wordAt])) ++wordAt;
  }
  size_t end = wordAt;
  while (end < id.size() && !Blank(id[end])) ++end;
  key.word = id.substr(wordAt, end - wordAt);
  return key;
}

}  // namespace plain

inline void PlainSet::AddAnim(std::string& animId, const AnimEntry* entry) {
  using namespace plain;
  // 1. Guard.
  if (!initialized) {
    printed += animparams::kNotInitialized;
    return;
  }
  // 2. Block: a new anim gets the default block, made from the id as the caller gave it.
  AnimEntry newBlock;
  const bool isNew = entry == nullptr;
  if (isNew) {
    newBlock.animId = animId;
    newBlock.lines = "//new anim\n";
    if (animType >= 5 && animType <= 8) newBlock.lines += "symmetric=true\n";
    entry = &newBlock;
  }
  // 3. Scan: stop is where the block goes; reaching the end appends.
  size_t stop = entries.size();
  bool drop = false;
  if (animType != 9) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const int bySuffix = CompareFolded(Suffix(animId), Suffix(entries[i].animId));
      if (bySuffix > 0) continue;
      if (bySuffix < 0) {
        stop = i;
        break;
      }
      const int byId = CompareFolded(animId, entries[i].animId);
      if (byId > 0) continue;
      stop = i;
      drop = byId == 0;
      break;
    }
  } else if (!entries.empty()) {
    for (size_t i = 0; i < entries.size(); ++i) {
      LowerCase(animId);
      LowerCase(entries[i].animId);
      const Key mine = ReadKey(animId);
      const Key theirs = ReadKey(entries[i].animId);
      if (mine.first != theirs.first) {
        if (mine.first < theirs.first) {
          stop = i;
          break;
        }
        continue;
      }
      const int byWord = CompareFolded(mine.word, theirs.word);
      if (byWord < 0) {
        stop = i;
        break;
      }
      if (byWord > 0) continue;
      if (CompareFolded(animId, entries[i].animId) == 0) {
        stop = i;
        drop = true;
        break;
      }
      if (mine.number <= theirs.number) {
        stop = i;
        break;
      }
    }
    // An id equal ignoring case to any of the set's is dropped too, not only at the stop.
    for (const AnimEntry& held : entries) drop = drop || CompareFolded(animId, held.animId) == 0;
  }
  if (drop) return;
  // 4. Insertion of a copy, taken now: the reader's block may share its id with animId.
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(stop), *entry);
  if (isNew) {
    const std::string format = animparams::kAnimAdded;
    const size_t at = format.find("%s");
    printed += format.substr(0, at) + newBlock.animId + format.substr(at + 2);
  }
}

inline std::string PlainSet::Render(const std::vector<std::string>& comments) const {
  const auto withLineFeed = [](const std::string& text) {
    return text.empty() || text.back() == '\n' ? text : text + '\n';
  };
  std::string out;
  for (const std::string& comment : comments) out += withLineFeed(comment);
  out += '\n';
  for (const AnimEntry& e : entries) out += '[' + e.animId + "]\n" + withLineFeed(e.lines) + '\n';
  return out;
}

}  // namespace reference
