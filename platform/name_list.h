// The names of a directory listing: their bytes back to back in one buffer, and a view of each, so
// that a directory of a million names costs no string of its own per name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/index_iterator.h"

namespace platform {

class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) Add(name);
  }

  void Add(std::string_view name) {
    spans.push_back(Span(bytes.size(), name.size()));
    bytes.append(name);
  }

  // Room for names of that many bytes in all, so that a large listing grows its buffer once.
  void ReserveBytes(size_t count) { bytes.reserve(count); }

  size_t size() const { return spans.size(); }
  bool empty() const { return spans.empty(); }
  std::string_view operator[](size_t i) const {
    return {bytes.data() + spans[i].Offset(), spans[i].Size()};
  }

  // Puts the names in a new order: the name at i is the one that was at from[i]. Their bytes move
  // too, so that whoever goes through the names in order reads memory in order.
  void Reorder(const std::vector<uint32_t>& from);

  // Cuts each name to its first keep(name) bytes, or drops it where keep gives npos; the names
  // that stay keep their order. Their bytes move together and the buffer shrinks to them, so that
  // what is cut off takes no memory while the names are used.
  template <class Keep>
  void Cut(Keep keep) {
    size_t kept = 0, end = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
      const size_t size = keep((*this)[i]);
      if (size == std::string_view::npos) continue;
      const Span span = spans[i];
      const size_t cut = size < span.Size() ? size : span.Size();
      // Names lie in their order, so kept bytes only move towards the front, over bytes read.
      std::memmove(&bytes[end], bytes.data() + span.Offset(), cut);
      spans[kept++] = Span(end, cut);
      end += cut;
    }
    spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(kept), spans.end());
    bytes.resize(end);
    bytes.shrink_to_fit();
  }

  // Marks a listing that stopped on an error rather than at the end of its directory: its names
  // may be any part of the directory's. reason: the system's words for the error.
  void Fail(std::string reason) {
    failed = true;
    failure = std::move(reason);
  }
  bool Failed() const { return failed; }
  const std::string& Failure() const { return failure; }

  // Copies, for tests and for the few callers that keep names.
  std::vector<std::string> Strings() const {
    std::vector<std::string> copies;
    copies.reserve(size());
    for (std::string_view name : *this) copies.emplace_back(name);
    return copies;
  }

  using const_iterator = platform::IndexIterator<NameList>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, spans.size()}; }

 private:
  // Offsets, not pointers: the buffer moves as it grows. Both in one word, as a listing of a
  // million names holds a million of them: 40 bits of offset, far beyond any listing, and 24 of
  // size, far beyond any file name.
  class Span {
   public:
    Span(size_t offset, size_t size) : bits(uint64_t{offset} << kSizeBits | uint64_t{size}) {}
    size_t Offset() const { return static_cast<size_t>(bits >> kSizeBits); }
    size_t Size() const { return static_cast<size_t>(bits & ((uint64_t{1} << kSizeBits) - 1)); }

   private:
    static constexpr int kSizeBits = 24;
    uint64_t bits;
  };
  std::string bytes;
  std::vector<Span> spans;
  bool failed = false;
  std::string failure;
};

}  // namespace platform
