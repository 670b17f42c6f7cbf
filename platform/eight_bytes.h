// Eight bytes of a text at a time: loading them as one number and changing the case of A to Z (or a
// to z) in all of them at once. Long names and ids that share their first hundreds of bytes are
// compared, keyed and scanned through these.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

inline constexpr uint64_t kEachByte = 0x0101010101010101ull;

// The eight bytes at p as the machine loads them: good for telling equal from unequal, and for
// the byte-wise changes below.
inline uint64_t LoadEight(const char* p) {
  uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  return bytes;
}

// The eight bytes as one number with the first one highest, so that numbers order as the bytes
// do (unsigned).
inline uint64_t HighFirst(uint64_t loaded) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return loaded;
#else
  return __builtin_bswap64(loaded);
#endif
}

// A bit 7 in every byte from first to last (as ASCII bytes, below 0x80) of the bytes.
inline uint64_t BytesIn(uint64_t bytes, unsigned char first, unsigned char last) {
  // Per byte below 0x80: bit 7 of low + (0x80 - first) is set from first on, of low + (0x7f -
  // last) from past last on; neither sum carries into the next byte.
  const uint64_t low = bytes & (0x7f * kEachByte);
  return ((low + (0x80u - first) * kEachByte) ^ (low + (0x7fu - last) * kEachByte)) & ~bytes &
         (0x80 * kEachByte);
}

// A to Z lowered in each byte; every other byte stays.
inline uint64_t LowerEight(uint64_t bytes) { return bytes | BytesIn(bytes, 'A', 'Z') >> 2; }

// a to z raised in each byte; every other byte stays.
inline uint64_t UpperEight(uint64_t bytes) { return bytes & ~(BytesIn(bytes, 'a', 'z') >> 2); }

}  // namespace platform
