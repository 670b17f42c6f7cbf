// Append-only storage for the texts of a parameter set. Texts never move once stored, so records
// can point at them, and growing never copies what is already there.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace animparams {

class TextArena {
 public:
  // Stores a copy of text and, right after it, of more, and returns where they live; the bytes
  // stay writable for lower-casing.
  char* Store(std::string_view text, std::string_view more = {}) {
    const size_t total = text.size() + more.size();
    if (total == 0) return nullptr;
    if (total > capacity - used) {
      const size_t size = total > kChunk ? total : kChunk;
      chunks.emplace_back(new char[size]);
      used = 0;
      capacity = size;
    }
    char* at = chunks.back().get() + used;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    if (!more.empty()) std::memcpy(at + text.size(), more.data(), more.size());
    used += total;
    return at;
  }

  void Clear() {
    chunks.clear();
    chunks.shrink_to_fit();
    used = capacity = 0;
  }

 private:
  static constexpr size_t kChunk = 1 << 20;
  std::vector<std::unique_ptr<char[]>> chunks;
  size_t used = 0;
  size_t capacity = 0;
};

}  // namespace animparams
