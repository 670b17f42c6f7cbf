// Which of the ids that one merge stores under the idle ordering end up lowered, as if each id had
// been placed one after the other. Placing an id in a set that is not empty lowers every entry
// before its place and the first entry at or after it, the one its scan stops at; so a stored id
// is lowered when a later id of the merge goes after it (a higher key), or stops at it: the later
// id's key is at most the stored one's, and between the two places stands no entry that was there
// before the merge nor any id stored before the later one.
//
// The merge hands over each id's run (the ids of one key, the runs numbered in key order), where
// entries of the set stand between runs and the record of each stored id; Find then goes once
// backwards and once forwards over the ids in the order found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace animparams {

class IdleLowering {
 public:
  // For a merge of the given number of ids.
  explicit IdleLowering(size_t ids) : runOf(ids), recordOf(ids, kNotStored) {}

  void InRun(uint32_t index, uint32_t run) { runOf[index] = run; }
  // Entries of the set stand between this run and the next (their key is at least this run's).
  void EntryAfterRun(uint32_t run) { entryAfter.push_back(run); }
  void StoredAs(uint32_t index, uint32_t record) { recordOf[index] = record; }

  // Calls f(record, lowered) for every stored id, in the order found; runs is their number.
  template <class F>
  void Find(uint32_t runs, F f) const {
    const size_t n = runOf.size();
    std::vector<bool> lowered(n, false);
    // Passed by a later id of a higher run.
    uint32_t highest = 0;
    bool any = false;
    for (size_t i = n; i-- > 0;) {
      if (recordOf[i] != kNotStored && any && highest > runOf[i]) lowered[i] = true;
      if (!any || runOf[i] > highest) highest = runOf[i];
      any = true;
    }
    // Stopped at: the first thing at or after a later id's place is the latest id stored in the
    // nearest run from its own on that holds one, unless entries of the set stand before that.
    // Position 2r marks a run that holds a stored id, 2r + 1 entries after run r.
    Marks marks(size_t{2} * runs);
    for (uint32_t run : entryAfter) marks.Set(size_t{2} * run + 1);
    std::vector<uint32_t> latest(runs);  // of each run, the index of its latest stored id
    for (size_t i = 0; i < n; ++i) {
      const size_t at = marks.Next(size_t{2} * runOf[i]);
      if (at != Marks::kNone && at % 2 == 0) lowered[latest[at / 2]] = true;
      if (recordOf[i] == kNotStored) continue;
      marks.Set(size_t{2} * runOf[i]);
      latest[runOf[i]] = static_cast<uint32_t>(i);
    }
    for (size_t i = 0; i < n; ++i) {
      if (recordOf[i] != kNotStored) f(recordOf[i], static_cast<bool>(lowered[i]));
    }
  }

 private:
  static constexpr uint32_t kNotStored = UINT32_MAX;

  // Bits over positions, in levels of 64-bit words that each tell which words below are not zero,
  // so that the next set bit is a few word reads away however far it is.
  class Marks {
   public:
    static constexpr size_t kNone = SIZE_MAX;
    explicit Marks(size_t positions) {
      size_t words = positions;
      do {
        words = (words + 63) / 64;
        levels.emplace_back(words, 0);
      } while (words > 1);
    }
    void Set(size_t at) {
      for (std::vector<uint64_t>& level : levels) {
        level[at / 64] |= uint64_t{1} << (at % 64);
        at /= 64;
      }
    }
    // The first set position at or after at, or kNone.
    size_t Next(size_t at) const {
      size_t level = 0;
      for (;; ++level) {
        if (level == levels.size() || at / 64 >= levels[level].size()) return kNone;
        const uint64_t bits = levels[level][at / 64] & (~uint64_t{0} << (at % 64));
        if (bits != 0) {
          at = at / 64 * 64 + static_cast<size_t>(__builtin_ctzll(bits));
          break;
        }
        at = at / 64 + 1;  // the next word, as a position in the level above
      }
      while (level-- > 0) at = at * 64 + static_cast<size_t>(__builtin_ctzll(levels[level][at]));
      return at;
    }

   private:
    std::vector<std::vector<uint64_t>> levels;
  };

  std::vector<uint32_t> runOf;     // by index in the merge's ids
  std::vector<uint32_t> recordOf;  // by index; kNotStored for a duplicate
  std::vector<uint32_t> entryAfter;
};

}  // namespace animparams
