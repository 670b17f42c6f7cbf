// The order of a parameter set: record numbers in a short list of sorted chunks, so that finding a
// place costs O(log n) comparisons and an insertion moves at most one chunk of small numbers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace animparams {

class OrderIndex {
 public:
  struct Position {
    size_t chunk = 0;
    size_t offset = 0;
  };

  // The first position whose record is not below; below(record) must hold for a prefix only.
  template <class Below>
  Position LowerBound(Below below) const {
    const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
                                            [&](const Chunk& c) { return below(c.back()); });
    if (chunk == chunks_.end()) return End();
    const auto at = std::partition_point(chunk->begin(), chunk->end(), below);
    return {static_cast<size_t>(chunk - chunks_.begin()), static_cast<size_t>(at - chunk->begin())};
  }

  Position End() const {
    return chunks_.empty() ? Position{} : Position{chunks_.size() - 1, chunks_.back().size()};
  }
  bool AtEnd(Position p) const {
    return chunks_.empty() || (p.chunk == chunks_.size() - 1 && p.offset == chunks_.back().size());
  }
  uint32_t At(Position p) const { return chunks_[p.chunk][p.offset]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Inserts record before the position (at the end for End()).
  void Insert(Position p, uint32_t record) {
    ++size_;
    if (chunks_.empty()) {
      chunks_.emplace_back(1, record);
      return;
    }
    Chunk& chunk = chunks_[p.chunk];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(p.offset), record);
    if (chunk.size() >= kMaxChunk) {
      Chunk upper(chunk.begin() + kMaxChunk / 2, chunk.end());
      chunk.resize(kMaxChunk / 2);
      chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(p.chunk) + 1, std::move(upper));
    }
  }

  void Clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
  }

  // Calls f(record) for every record in order.
  template <class F>
  void ForEach(F f) const {
    for (const Chunk& chunk : chunks_) {
      for (uint32_t record : chunk) f(record);
    }
  }

 private:
  using Chunk = std::vector<uint32_t>;
  static constexpr size_t kMaxChunk = 1024;
  std::vector<Chunk> chunks_;
  size_t size_ = 0;
};

}  // namespace animparams
