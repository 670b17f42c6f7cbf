// The two orderings of a parameter set, found through the index in O(log n).
//
// The set is always sorted, so each ordering's linear scan stops at the first entry that is not
// below the new id; the index finds that entry directly. Under the idle ordering the scan also
// lower-cases every entry it visits, which is every entry up to and including the one it stops
// at: only entries that still hold capitals are kept track of, and each is lowered at most once.
// A merge of many ids lowers what their scans would have lowered, found as idle_lowering.h says.
#include "animparams/ordered_entries.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "animparams/anim_text.h"
#include "animparams/idle_merge.h"
#include "animparams/index_key.h"

namespace animparams {

bool OrderedEntries::IdleOrder::operator()(uint32_t a, uint32_t b) const {
  const int byKey = CompareIdleKeys(ReadIdleKey(owner->IdOf(a)), ReadIdleKey(owner->IdOf(b)));
  if (byKey != 0) return byKey < 0;
  return a > b;  // of equal keys the later record comes first
}

void OrderedEntries::Clear(Ordering next) {
  ordering = next;
  order.Clear();
  idleCapitals.clear();
  idleIds.Clear();
  idleIdsStale = false;
  records.clear();
  arena.Clear();
}

void OrderedEntries::FreeLookups() {
  if (ordering != Ordering::kIdle) return;
  idleIds.Clear();
  idleIdsStale = true;
}

bool OrderedEntries::InOrder() const {
  std::vector<bool> seen(records.size(), false);
  size_t count = 0;
  bool first = true;
  OrderIndex::Slot last{};
  for (OrderIndex::Position at = order.Begin(); !order.AtEnd(at); at = order.Next(at)) {
    const OrderIndex::Slot slot{order.KeyAt(at), order.At(at)};
    if (slot.record >= records.size() || seen[slot.record]) return false;
    seen[slot.record] = true;
    ++count;
    if (!first) {
      if (slot.key < last.key) return false;
      const std::string_view before = IdOf(last.record), id = IdOf(slot.record);
      // Of equal idle keys either may come first; ids equal ignoring case are never both kept.
      const bool below = ordering == Ordering::kIdle
                             ? CompareIdleKeys(ReadIdleKey(before), ReadIdleKey(id)) <= 0
                             : CompareSuffixOrder(before, id) < 0;
      if (!below) return false;
    }
    first = false;
    last = slot;
  }
  return count == order.size();
}

OrderedEntries::Placement OrderedEntries::Place(std::string& id) {
  return ordering == Ordering::kIdle ? PlaceByIdleKey(id) : PlaceBySuffix(id);
}

OrderedEntries::Placement OrderedEntries::Place(std::string_view id) {
  if (ordering == Ordering::kSuffix) return PlaceBySuffix(id);
  std::string copy(id);
  return PlaceByIdleKey(copy);
}

OrderedEntries::Placement OrderedEntries::PlaceBySuffix(std::string_view id) const {
  Placement place;
  const OrderIndex::Key key = IndexKey(SuffixOrderPrefix(id));
  place.key = key;
  place.at = order.LowerBound([&](const OrderIndex::Slot& slot) {
    if (slot.key != key) return slot.key < key;
    return CompareSuffixOrder(records[slot.record].Id(), id) < 0;
  });
  // Equal ids ignoring case have equal suffixes, so a duplicate stands right at the place found;
  // and they have equal keys, so another key there spares the look at the record.
  place.duplicate = !order.AtEnd(place.at) && order.KeyAt(place.at) == key &&
                    CompareIgnoringCase(records[order.At(place.at)].Id(), id) == 0;
  return place;
}

OrderedEntries::Placement OrderedEntries::PlaceByIdleKey(std::string& id) {
  Placement place;
  // The prefix folds case, so it is the same before and after the lower-casing below.
  const IdleKey key = ReadIdleKey(id);
  const OrderIndex::Key prefix = IndexKey(IdleOrderPrefix(key));
  place.key = prefix;
  place.at = order.End();
  if (order.empty()) return place;  // nothing is visited, so nothing is lower-cased
  LowerInPlace(id);
  place.at = order.LowerBound([&](const OrderIndex::Slot& slot) {
    if (slot.key != prefix) return slot.key < prefix;
    return CompareIdleKeys(ReadIdleKey(records[slot.record].Id()), key) < 0;
  });
  const bool appends = order.AtEnd(place.at);
  const IdleOrder before{this};
  while (!idleCapitals.empty()) {
    const uint32_t first = *idleCapitals.begin();
    if (!appends && before(order.At(place.at), first)) break;
    LowerInPlace(records[first].IdText(), records[first].IdSize());
    idleCapitals.erase(idleCapitals.begin());
  }
  // An id equal to any of the set's ignoring case is dropped, wherever it stands in its run.
  if (idleIdsStale) {
    for (uint32_t record = 0; record < records.size(); ++record)
      idleIds.Insert(record, IdOf(record));
    idleIdsStale = false;
  }
  place.duplicate = idleIds.Contains(id, [&](uint32_t record) { return IdOf(record); });
  return place;
}

void OrderedEntries::Store(const Placement& place, std::string_view id, std::string_view lines) {
  order.Insert(place.at, {place.key, StoreRecord(id, lines)});
}

uint32_t OrderedEntries::StoreRecord(std::string_view id, std::string_view lines) {
  const uint32_t number = StoreBlock(id, lines);
  if (ordering == Ordering::kIdle) {
    if (!idleIdsStale) idleIds.Insert(number, id);
    if (HasCapitals(id)) idleCapitals.insert(number);
  }
  return number;
}

uint32_t OrderedEntries::StoreBlock(std::string_view id, std::string_view lines) {
  Record record;
  if (id.size() >= largeFrom || lines.size() >= largeFrom) {
    // Far beyond any hand-written block, but kept whole all the same.
    const size_t sizes[2] = {id.size(), lines.size()};
    std::string sizesAndId(reinterpret_cast<const char*>(sizes), sizeof sizes);
    sizesAndId += id;
    record.text = arena.Store(sizesAndId, lines);
    record.idSize = 0;
    record.lines = Record::kLarge << Record::kKindShift;
  } else {
    record.idSize = static_cast<uint32_t>(id.size());
    // Most blocks hold one of the two new-anim texts; those need no copy of their own.
    if (lines == kNewAnimLines) {
      record.text = arena.Store(id);
      record.lines = Record::kNewAnim << Record::kKindShift;
    } else if (lines == kNewSymmetricAnimLines) {
      record.text = arena.Store(id);
      record.lines = Record::kNewSymmetricAnim << Record::kKindShift;
    } else {
      record.text = arena.Store(id, lines);
      record.lines = static_cast<uint32_t>(lines.size());
    }
  }
  // Records are numbered in 32 bits, in the index and in the idle sets.
  assert(records.size() < std::numeric_limits<uint32_t>::max());
  const uint32_t number = static_cast<uint32_t>(records.size());
  records.push_back(record);
  return number;
}

template <class Ids>
void OrderedEntries::StoreAll(const Ids& ids, std::string_view lines, std::vector<bool>* stored) {
  Merge(ids, BlockLines{lines, nullptr}, stored);
}

void OrderedEntries::StoreAll(const TextPieces& ids, const TextPieces& eachLines,
                              std::vector<bool>* stored) {
  assert(eachLines.size() == ids.size());
  Merge(ids, BlockLines{{}, &eachLines}, stored);
}

template <class Ids>
void OrderedEntries::Merge(const Ids& ids, const BlockLines& lines, std::vector<bool>* stored) {
  stored->assign(ids.size(), false);
  if (ids.empty()) return;
  [[maybe_unused]] const size_t before = order.size();
  if (ordering == Ordering::kIdle) {
    IdleMerge<Ids>(*this, ids, lines, stored).Run();
  } else {
    MergeBySuffix(ids, lines, stored);
  }
  // The merge walked the entries once and put every one back beside the ids it stored.
  assert(order.size() ==
         before + static_cast<size_t>(std::count(stored->begin(), stored->end(), true)));
  assert(InOrder());
}

template <class Ids>
void OrderedEntries::MergeBySuffix(const Ids& ids, const BlockLines& lines,
                                   std::vector<bool>* stored) {
  using Slot = OrderIndex::Slot;
  // A slot's record is the id's index in ids until the merge stores it.
  // The sort's keys start after the beginning that every id's suffix shares, so that ids with long
  // shared beginnings are told apart by their keys too; the merge takes the index's keys.
  const size_t shared = SharedSuffixLength(ids);
  std::vector<Slot> incoming;
  incoming.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i)
    incoming.push_back({IndexKey(SuffixOrderPrefix(ids[i], shared)), static_cast<uint32_t>(i)});
  // Ties are ids equal ignoring case; by their place in ids, so that the first is the one kept.
  std::sort(incoming.begin(), incoming.end(), [&](const Slot& a, const Slot& b) {
    if (a.key != b.key) return a.key < b.key;
    const int bySuffix = CompareSuffixOrder(ids[a.record], ids[b.record]);
    return bySuffix != 0 ? bySuffix < 0 : a.record < b.record;
  });
  if (shared != 0) {
    for (Slot& slot : incoming) slot.key = IndexKey(SuffixOrderPrefix(ids[slot.record]));
  }
  // The keys from after the shared beginning sort as the whole keys do.
  assert(std::is_sorted(incoming.begin(), incoming.end(),
                        [](const Slot& a, const Slot& b) { return a.key < b.key; }));
  OrderIndex merged;
  bool kept = false;  // whether an incoming id was kept, and which: its slot before the merge
  Slot last{};
  const auto take = [&](const Slot& in) {
    if (kept && last.key == in.key && CompareSuffixOrder(ids[last.record], ids[in.record]) == 0)
      return;  // equal to an id before it
    kept = true;
    last = in;
    (*stored)[in.record] = true;
    merged.Insert(merged.End(), {in.key, StoreRecord(ids[in.record], lines[in.record])});
  };
  OrderIndex::Position at = order.Begin();
  size_t next = 0;
  while (next < incoming.size()) {
    if (order.AtEnd(at)) {
      take(incoming[next++]);
      continue;
    }
    const Slot entry{order.KeyAt(at), order.At(at)};
    const Slot& in = incoming[next];
    const int c = entry.key != in.key ? (entry.key < in.key ? -1 : 1)
                                      : CompareSuffixOrder(IdOf(entry.record), ids[in.record]);
    if (c < 0) {
      merged.Insert(merged.End(), entry);
      at = order.Next(at);
      if (at.offset == 0) order.FreeBefore(at);  // the merged index takes the room over
    } else if (c == 0) {
      ++next;  // the entries hold it already
    } else {
      take(incoming[next++]);
    }
  }
  for (; !order.AtEnd(at); at = order.Next(at)) {
    if (at.offset == 0) order.FreeBefore(at);
    merged.Insert(merged.End(), {order.KeyAt(at), order.At(at)});
  }
  order = std::move(merged);
}

template void OrderedEntries::StoreAll(const std::vector<std::string_view>&, std::string_view,
                                       std::vector<bool>*);
template void OrderedEntries::StoreAll(const platform::NameList&, std::string_view,
                                       std::vector<bool>*);

}  // namespace animparams
