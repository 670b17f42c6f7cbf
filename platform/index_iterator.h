// A forward iterator over a list that packs its string views and hands out each by index.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace platform {

template <typename List>
class IndexIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = std::string_view;
  IndexIterator(const List* of, size_t from) : list(of), at(from) {}
  std::string_view operator*() const { return (*list)[at]; }
  IndexIterator& operator++() {
    ++at;
    return *this;
  }
  bool operator==(const IndexIterator& other) const { return at == other.at; }
  bool operator!=(const IndexIterator& other) const { return at != other.at; }

 private:
  const List* list;
  size_t at;
};

}  // namespace platform
