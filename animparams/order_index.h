// The order of a parameter set: record numbers in a short list of sorted chunks, so that finding a
// place costs O(log n) comparisons and an insertion moves at most one chunk of small slots.
//
// Each slot carries the first bits of its record's key (the orderings' KeyPrefix), so that most
// comparisons of a search are decided inside the index, without a visit to the record and its
// text; the last slot of every chunk is also kept in one array for the search's first step. In a
// set of a million entries each such visit is a cache miss.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace animparams {

class OrderIndex {
 public:
  // Keys compare as numbers, highest part first; slots with equal keys are ordered by their
  // records. Held in 32-bit parts, so that a slot takes 20 bytes.
  struct Key {
    uint32_t parts[4] = {};
    Key() = default;
    Key(uint64_t high, uint64_t low)
        : parts{static_cast<uint32_t>(high >> 32), static_cast<uint32_t>(high),
                static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(low)} {}
    bool operator<(const Key& k) const {
      for (int i = 0; i < 4; ++i) {
        if (parts[i] != k.parts[i]) return parts[i] < k.parts[i];
      }
      return false;
    }
    bool operator==(const Key& k) const {
      return parts[0] == k.parts[0] && parts[1] == k.parts[1] && parts[2] == k.parts[2] &&
             parts[3] == k.parts[3];
    }
    bool operator!=(const Key& k) const { return !(*this == k); }
  };
  struct Slot {
    Key key;
    uint32_t record;
  };
  struct Position {
    size_t chunk = 0;
    size_t offset = 0;
  };

  // The first position whose slot is not below; below(slot) must hold for a prefix only.
  template <class Below>
  Position LowerBound(Below below) const {
    // A file's blocks mostly arrive in the set's order, each after all the others.
    if (lasts.empty() || below(lasts.back())) return End();
    const auto last = std::partition_point(lasts.begin(), lasts.end(), below);
    if (last == lasts.end()) return End();
    const size_t chunk = static_cast<size_t>(last - lasts.begin());
    const Chunk& slots = chunks[chunk];
    // The chunk's last slot is known not to be below.
    const auto at = std::partition_point(slots.begin(), slots.end() - 1, below);
    return {chunk, static_cast<size_t>(at - slots.begin())};
  }

  Position Begin() const { return Position{}; }
  // The position after p, which must not be at the end.
  Position Next(Position p) const {
    if (++p.offset == chunks[p.chunk].size() && p.chunk + 1 < chunks.size())
      return {p.chunk + 1, 0};
    return p;
  }
  Position End() const {
    return chunks.empty() ? Position{} : Position{chunks.size() - 1, chunks.back().size()};
  }
  bool AtEnd(Position p) const {
    return chunks.empty() || (p.chunk == chunks.size() - 1 && p.offset == chunks.back().size());
  }
  uint32_t At(Position p) const { return chunks[p.chunk][p.offset].record; }
  const Key& KeyAt(Position p) const { return chunks[p.chunk][p.offset].key; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }

  // Inserts the slot before the position (at the end for End()).
  void Insert(Position p, Slot slot) {
    ++count;
    if (chunks.empty()) {
      chunks.emplace_back(1, slot);
      lasts.push_back(slot);
      return;
    }
    if (AtEnd(p) && chunks.back().size() >= kMaxChunk - 1) {
      // Appending, as a load in order does: a full last chunk stays full, a new one begins.
      chunks.emplace_back(1, slot);
      lasts.push_back(slot);
      return;
    }
    Chunk& chunk = chunks[p.chunk];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(p.offset), slot);
    if (chunk.size() >= kMaxChunk) {
      Chunk upper(chunk.begin() + kMaxChunk / 2, chunk.end());
      chunk.resize(kMaxChunk / 2);
      chunk.shrink_to_fit();  // it may take no further slot; it grows again when it does
      const auto after = static_cast<std::ptrdiff_t>(p.chunk) + 1;
      lasts.insert(lasts.begin() + after, upper.back());
      chunks.insert(chunks.begin() + after, std::move(upper));
    }
    lasts[p.chunk] = chunks[p.chunk].back();
  }

  // Frees the chunks before p's, for a merge that reads the index once from the front into another
  // one: positions from p on stay valid, those before it do not, and the index is only read from
  // then on.
  void FreeBefore(Position p) {
    for (; freed < p.chunk; ++freed) Chunk().swap(chunks[freed]);
  }

  void Clear() {
    freed = 0;
    chunks.clear();
    chunks.shrink_to_fit();
    lasts.clear();
    lasts.shrink_to_fit();
    count = 0;
  }

  // Calls f(record) for every record in order.
  template <class F>
  void ForEach(F f) const {
    for (const Chunk& chunk : chunks) {
      for (const Slot& slot : chunk) f(slot.record);
    }
  }

 private:
  using Chunk = std::vector<Slot>;
  static constexpr size_t kMaxChunk = 1024;
  std::vector<Chunk> chunks;
  std::vector<Slot> lasts;  // the last slot of each chunk
  size_t count = 0;
  size_t freed = 0;  // the chunks before this one are freed
};

}  // namespace animparams
