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
    if (total > capacity_ - used_) {
      const size_t size = total > kChunk ? total : kChunk;
      chunks_.emplace_back(new char[size]);
      used_ = 0;
      capacity_ = size;
    }
    char* at = chunks_.back().get() + used_;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    if (!more.empty()) std::memcpy(at + text.size(), more.data(), more.size());
    used_ += total;
    return at;
  }

  void Clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    used_ = capacity_ = 0;
  }

 private:
  static constexpr size_t kChunk = 1 << 20;
  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = 0;
  size_t capacity_ = 0;
};

}  // namespace animparams
