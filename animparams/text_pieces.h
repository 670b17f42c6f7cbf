// Views of pieces of one text, such as a file's ids and blocks' lines while they are placed: 8
// bytes a piece where a std::string_view takes 16, since a file of a million blocks holds two
// million of them at once.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace animparams {

class TextPieces {
 public:
  // Every piece lies in the text that begins at base, which must outlive this.
  explicit TextPieces(const char* base) : text(base) {}

  void push_back(std::string_view piece) {
    const uint64_t offset = piece.empty() ? 0 : static_cast<uint64_t>(piece.data() - text);
    if (offset < kOffsetLimit && piece.size() < kSizeLimit) {
      packed.push_back(offset << kSizeBits | piece.size());
    } else {
      // Past 512 GiB into the text, or 16 MiB and longer: a view of its own.
      packed.push_back(kLarge | large.size());
      large.push_back(piece);
    }
  }

  size_t size() const { return packed.size(); }
  bool empty() const { return packed.empty(); }
  std::string_view operator[](size_t i) const {
    const uint64_t bits = packed[i];
    if ((bits & kLarge) != 0) return large[static_cast<size_t>(bits & ~kLarge)];
    return {text + (bits >> kSizeBits), static_cast<size_t>(bits & (kSizeLimit - 1))};
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator(const TextPieces* of, size_t from) : pieces(of), at(from) {}
    std::string_view operator*() const { return (*pieces)[at]; }
    const_iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at == other.at; }
    bool operator!=(const const_iterator& other) const { return at != other.at; }

   private:
    const TextPieces* pieces;
    size_t at;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, packed.size()}; }

 private:
  // The top bit marks a piece kept whole in large; else 39 bits of offset and 24 of size.
  static constexpr int kSizeBits = 24;
  static constexpr uint64_t kSizeLimit = uint64_t{1} << kSizeBits;
  static constexpr uint64_t kOffsetLimit = uint64_t{1} << (63 - kSizeBits);
  static constexpr uint64_t kLarge = uint64_t{1} << 63;

  const char* text;
  std::vector<uint64_t> packed;
  std::vector<std::string_view> large;
};

}  // namespace animparams
