// The ids of a set compared ignoring case, for the duplicate test: open addressing over record
// numbers and a part of their ids' hash, so that growing never reads an id again and a lookup
// reads only ids whose hash part matches.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "animparams/anim_text.h"

namespace animparams {

class FoldedIdSet {
 public:
  // True when an id equal to id ignoring case was inserted; idOf(record) gives a record's id.
  template <class IdOf>
  bool Contains(std::string_view id, IdOf idOf) const {
    if (slots.empty()) return false;
    const uint32_t hash = Hash(id);
    const size_t mask = slots.size() - 1;
    for (size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask) {
      if (static_cast<uint32_t>(slots[at] >> 32) == hash &&
          CompareIgnoringCase(idOf(static_cast<uint32_t>(slots[at]) - 1), id) == 0)
        return true;
    }
    return false;
  }

  // record must be below UINT32_MAX.
  void Insert(uint32_t record, std::string_view id) {
    if ((count + 1) * 2 > slots.size()) Grow(slots.empty() ? 16 : slots.size() * 2);
    Place((uint64_t{Hash(id)} << 32) | (uint64_t{record} + 1));
    ++count;
  }

  // Makes room for n ids in all, so that inserting them never grows the table again.
  void Reserve(size_t n) {
    size_t size = slots.empty() ? 16 : slots.size();
    while (n * 2 > size) size *= 2;
    if (size > slots.size()) Grow(size);
  }

  void Clear() {
    slots.clear();
    slots.shrink_to_fit();
    count = 0;
  }

 private:
  // FNV-1a over the lower-cased bytes, folded to 32 bits. Trail bytes are lowered too: ids equal
  // ignoring case hash alike either way.
  static uint32_t Hash(std::string_view id) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : id) {
      const unsigned char b = static_cast<unsigned char>(c);
      hash = (hash ^ LowerByte(b)) * 1099511628211ull;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  void Place(uint64_t slot) {
    const size_t mask = slots.size() - 1;
    size_t at = static_cast<uint32_t>(slot >> 32) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }

  void Grow(size_t size) {
    std::vector<uint64_t> old(size, 0);
    old.swap(slots);
    for (uint64_t slot : old) {
      if (slot != 0) Place(slot);
    }
  }

  std::vector<uint64_t> slots;  // 0 is empty; else the hash part, then the record number + 1
  size_t count = 0;
};

}  // namespace animparams
