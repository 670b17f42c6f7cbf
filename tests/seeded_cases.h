// The seeded loop of the randomized tests: every case draws its input from a seed of its own, and
// the first case that fails says which run and which case repeat it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace testing_support {

// The number that the environment variable name holds, or fallback when it is unset or empty.
inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// The seed of a whole run, the same every time unless ADDANIMS_DIFF_SEED=<seed> sets another.
inline uint64_t RunSeed() { return EnvNumber("ADDANIMS_DIFF_SEED", 20261220); }

// Calls check(i, seed) for the cases i = 0 to count - 1, case i with the seed RunSeed() * stride +
// i (cut to 32 bits): a stride of its own keeps a test's cases apart from another's. check returns
// what went wrong, empty when nothing did. The first failure ends the loop and fails the test,
// naming the run's seed, the case (what, and i) and the case's seed.
template <class Check>
void ForEachSeededCase(const char* what, uint64_t stride, uint64_t count, Check check) {
  const uint64_t runSeed = RunSeed();
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t seed = static_cast<uint32_t>(runSeed * stride + i);
    const std::string failure = check(i, seed);
    if (!failure.empty()) {
      ADD_FAILURE() << "ADDANIMS_DIFF_SEED=" << runSeed << ", " << what << " " << i << " (seed "
                    << seed << "):\n"
                    << failure;
      return;
    }
  }
}

}  // namespace testing_support
