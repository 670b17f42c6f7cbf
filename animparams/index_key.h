// An ordering's key prefix as the index holds it, and back.
#pragma once

#include <cstdint>

#include "animparams/anim_text.h"
#include "animparams/order_index.h"

namespace animparams {

inline OrderIndex::Key IndexKey(const KeyPrefix& prefix) { return {prefix.high, prefix.low}; }

inline KeyPrefix PrefixOf(const OrderIndex::Key& key) {
  return {(uint64_t{key.parts[0]} << 32) | key.parts[1],
          (uint64_t{key.parts[2]} << 32) | key.parts[3]};
}

}  // namespace animparams
