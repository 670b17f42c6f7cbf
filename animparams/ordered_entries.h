// The entries of a parameter set in the set's order: the blocks' records and texts, the index over
// them, and what the idle ordering keeps besides (ids that still hold capitals, ids folded for the
// duplicate test). Nothing else reaches into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_types.h"
#include "animparams/chunked_vector.h"
#include "animparams/folded_id_set.h"
#include "animparams/order_index.h"
#include "animparams/text_arena.h"
#include "animparams/text_pieces.h"
#include "platform/name_list.h"

namespace animparams {

// The lines of a new anim's block; most blocks hold one of them, and those are kept without a copy.
inline constexpr std::string_view kNewAnimLines = "//new anim\n";
inline constexpr std::string_view kNewSymmetricAnimLines = "//new anim\nsymmetric=true\n";

template <class Ids>
class IdleMerge;

class OrderedEntries {
 public:
  // The type's ordering, from the table of anim types.
  using Ordering = animparams::Ordering;

  // Where Place found an id to go. Store takes it while the entries are as Place saw them.
  struct Placement {
    bool duplicate = false;  // the entries hold the id already, ignoring case
    OrderIndex::Position at;
    OrderIndex::Key key;  // the id's index key, so that Store need not compute it again
  };

  // Blocks whose id or lines reach largeBlock bytes keep their sizes in front of the id; tests
  // make that happen to small blocks.
  explicit OrderedEntries(size_t largeBlock = kLargeBlock) : largeFrom(largeBlock) {}
  // The idle order holds a pointer back to the entries, so they stay where they were made.
  OrderedEntries(const OrderedEntries&) = delete;
  OrderedEntries& operator=(const OrderedEntries&) = delete;

  // Drops every entry and frees its memory; the entries stored from now on follow next.
  void Clear(Ordering next);

  // Finds where id goes and whether it is a duplicate. Under the idle ordering of a non-empty set
  // this lower-cases id and every stored id placed before it, as a scan from the front does.
  Placement Place(std::string& id);
  // Place for an id that the caller keeps as it is: under the idle ordering a copy is lowered.
  Placement Place(std::string_view id);

  // Stores a block at the place that Place found for id; id and lines are copied.
  void Store(const Placement& place, std::string_view id, std::string_view lines);

  // Places and stores each of ids that is no duplicate, all with lines, as Place and Store would
  // one id after the other, but in one sort and one pass over the entries; (*stored)[i] tells
  // whether ids[i] was stored. Under the idle ordering the entries and stored ids that the calls
  // would have lowered end up lowered; the ids are stored as given, as an id placed by a copy is.
  // Ids: a std::vector<std::string_view>, or a directory's platform::NameList cut to its ids.
  template <class Ids>
  void StoreAll(const Ids& ids, std::string_view lines, std::vector<bool>* stored);
  // StoreAll for blocks of their own lines: ids[i]'s block holds eachLines[i]. The records and
  // their texts are laid out in the set's order, which the later walks take.
  void StoreAll(const TextPieces& ids, const TextPieces& eachLines, std::vector<bool>* stored);

  // The lines of the blocks of one StoreAll: the same for every id, or one text each.
  struct BlockLines {
    std::string_view same;
    const TextPieces* each = nullptr;
    std::string_view operator[](size_t i) const { return each != nullptr ? (*each)[i] : same; }
  };

  // Frees what only placing ids one by one needs (the hash of the idle ids); the next Place makes
  // it again. For a set whose next ids come all at once.
  void FreeLookups();

  // Calls f(id, lines) for every entry in order.
  template <class F>
  void ForEach(F f) const {
    order.ForEach([&](uint32_t record) { f(records[record].Id(), records[record].Lines()); });
  }

  size_t Size() const { return order.size(); }

  // True when every entry stands after the one before it in the set's order, by index key and by
  // id, and the index holds each record once: what Place, the merges and the writer rely on. It
  // walks every entry, so it is for asserts.
  bool InOrder() const;

 private:
  // A stored block: its id in arena, and its lines right after the id, or, when they are one of
  // the new-anim texts, only the text's kind in the top bits of lines. A block whose id or lines
  // are too large for those sizes keeps both sizes, as two size_t, in front of its id.
  struct Record {
    static constexpr int kKindShift = 30;
    static constexpr uint32_t kOwnLines = 0, kNewAnim = 1, kNewSymmetricAnim = 2, kLarge = 3;
    static constexpr uint32_t kSizeMask = (uint32_t{1} << kKindShift) - 1;
    char* text;
    uint32_t idSize;  // 0 for a large block
    uint32_t lines;   // the kind above kKindShift, the size of own lines below it
    uint32_t Kind() const { return lines >> kKindShift; }
    size_t LargeSize(size_t which) const {
      size_t size;
      std::memcpy(&size, text + which * sizeof size, sizeof size);
      return size;
    }
    char* IdText() const { return Kind() == kLarge ? text + 2 * sizeof(size_t) : text; }
    size_t IdSize() const { return Kind() == kLarge ? LargeSize(0) : idSize; }
    std::string_view Id() const { return {IdText(), IdSize()}; }
    std::string_view Lines() const {
      switch (Kind()) {
        case kNewAnim:
          return kNewAnimLines;
        case kNewSymmetricAnim:
          return kNewSymmetricAnimLines;
        case kLarge:
          return {IdText() + LargeSize(0), LargeSize(1)};
        default:
          return {text + idSize, lines & kSizeMask};
      }
    }
  };
  // Records are most of a large set's memory: two words each, a pointer and two 32-bit sizes.
  static_assert(sizeof(Record) == 16, "a record is a pointer and two 32-bit sizes");

  // Idle entries that still hold capital letters, in set order: the equal-key run puts the later
  // record first.
  struct IdleOrder {
    const OrderedEntries* owner;
    bool operator()(uint32_t a, uint32_t b) const;
  };

  std::string_view IdOf(uint32_t record) const { return records[record].Id(); }
  Placement PlaceBySuffix(std::string_view id) const;
  Placement PlaceByIdleKey(std::string& id);
  // Stores a record and what the idle ordering keeps of it; returns its number.
  uint32_t StoreRecord(std::string_view id, std::string_view lines);
  // Stores the record only.
  uint32_t StoreBlock(std::string_view id, std::string_view lines);
  // StoreAll under the suffix ordering.
  template <class Ids>
  void Merge(const Ids& ids, const BlockLines& lines, std::vector<bool>* stored);
  template <class Ids>
  void MergeBySuffix(const Ids& ids, const BlockLines& lines, std::vector<bool>* stored);
  // StoreAll under the idle ordering (idle_merge.h).
  template <class Ids>
  friend class IdleMerge;

  Ordering ordering = Ordering::kSuffix;
  // Records in insertion order, their texts, and the set's order over them.
  static constexpr size_t kLargeBlock = size_t{1} << 30;  // Record::kSizeMask + 1
  size_t largeFrom;
  ChunkedVector<Record> records;
  TextArena arena;
  OrderIndex order;
  std::set<uint32_t, IdleOrder> idleCapitals{IdleOrder{this}};
  FoldedIdSet idleIds;
  bool idleIdsStale = false;  // StoreAll left idleIds out; the next Place makes it again
};

}  // namespace animparams
