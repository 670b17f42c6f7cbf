// The merge of many ids into a set under the idle ordering, with the result of placing and storing
// them one after the other (OrderedEntries::StoreAll).
//
// The ids go in by pieces of the key range, each sorted and merged in turn, so that the sorted
// slots of one piece only are alive at a time: a piece is the ids whose index keys lie between two
// pivots taken from a sample, so that all ids of one key fall into the same piece. Within a piece
// the merge takes one run at a time, the ids of one key: it passes the entries below the run,
// keeps the run's ids that equal no entry of its key nor each other ignoring case, and stores them.
// What the scans of the ids would have lowered is lowered at the end, as idle_lowering.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "animparams/idle_lowering.h"
#include "animparams/order_index.h"
#include "animparams/ordered_entries.h"

namespace animparams {

template <class Ids>
class IdleMerge {
 public:
  // Merges ids into entries, ids[i]'s block with blockLines[i]; (*stored)[i] tells whether ids[i]
  // was stored.
  IdleMerge(OrderedEntries& into, const Ids& merging, const OrderedEntries::BlockLines& blockLines,
            std::vector<bool>* storedOut);
  void Run();

 private:
  using Slot = OrderIndex::Slot;
  using Position = OrderIndex::Position;

  // The ids' pieces, and whether any of them holds capitals.
  void Partition();
  // Fills incoming with the piece's ids, sorted as the run needs them.
  void SortPiece(size_t piece);
  // Merges the run of incoming ids from next on; returns where the next run starts.
  size_t MergeRun(size_t next);
  // Moves the entries below the run into the merged index; lowers the entry the run stops at.
  void PassEntriesBelow(const OrderIndex::Key& key, std::string_view runId, bool decides);
  // The run's ids that are kept, into found, in the order they were found.
  void FindKept(size_t next, size_t end, Position sameKeyEnd);
  // Stores the found ids and puts them into the merged index, the later one first.
  void StoreFound(const OrderIndex::Key& key);
  // The entries after the last run go into the merged index, which replaces the set's.
  void PassRest();
  // Lowers the entries that an id passed, then the stored ids that a later one passed or
  // stopped at.
  void LowerPassed();
  void LowerStored();

  OrderIndex::Key KeyOf(size_t i) const;
  // Whether id has the run's key, when the index key alone does not tell.
  bool SameKey(std::string_view id, std::string_view runId, bool decides) const;

  OrderedEntries& entries;
  const Ids& ids;
  const OrderedEntries::BlockLines lines;
  std::vector<bool>* const stored;

  size_t pieces = 1;
  std::vector<uint8_t> pieceOf;
  std::vector<size_t> pieceSize;
  bool capitals = false;
  // The sort's keys start after the beginning that every id's word shares.
  size_t shared = 0;
  // A slot's record is the id's index in ids until it is stored.
  std::vector<Slot> incoming;
  IdleLowering lowering{0};
  OrderIndex merged;
  Position at;                            // the first entry of the set not yet passed
  std::vector<uint32_t> found;            // a run's ids that are kept, first found first
  std::vector<std::string_view> present;  // ids a run's next id must not equal ignoring case
  uint32_t run = 0;                       // the runs so far, numbered in key order
  std::string_view highest;               // an id of the highest key
};

}  // namespace animparams
