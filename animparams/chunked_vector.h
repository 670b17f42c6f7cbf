// A vector that grows by chunks, each as large as all before it, and never moves what it holds:
// growing costs no copy, and no moment with the old and the new room both in use, which in a set
// of a million records is tens of megabytes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace animparams {

template <class T>
class ChunkedVector {
 public:
  T& operator[](size_t i) { return At(i); }
  const T& operator[](size_t i) const { return const_cast<ChunkedVector*>(this)->At(i); }
  size_t size() const { return count; }

  void push_back(const T& value) {
    if (count == capacity) {
      const size_t size = capacity == 0 ? kFirst : capacity;
      chunks.emplace_back(new T[size]);
      capacity += size;
    }
    At(count) = value;
    ++count;
  }

  void clear() {
    chunks.clear();
    chunks.shrink_to_fit();
    count = capacity = 0;
  }

 private:
  // Chunk 0 holds kFirst elements, chunk k > 0 holds kFirst << (k - 1), so the number of bits of
  // i / kFirst is the chunk of i.
  static constexpr int kFirstShift = 10;
  static constexpr size_t kFirst = size_t{1} << kFirstShift;

  T& At(size_t i) {
    const unsigned long long high = i >> kFirstShift;
    const int chunk = high == 0 ? 0 : 64 - __builtin_clzll(high);  // the bits of high
    const size_t start = chunk == 0 ? 0 : kFirst << (chunk - 1);
    return chunks[static_cast<size_t>(chunk)][i - start];
  }

  std::vector<std::unique_ptr<T[]>> chunks;
  size_t count = 0;
  size_t capacity = 0;
};

}  // namespace animparams
