// The two orderings of a parameter set, found through the index in O(log n).
//
// The set is always sorted, so each ordering's linear scan stops at the first entry that is not
// below the new id; the index finds that entry directly. Under the idle ordering the scan also
// lower-cases every entry it visits, which is every entry up to and including the one it stops
// at: only entries that still hold capitals are kept track of, and each is lowered at most once.
#include "animparams/ordered_entries.h"

#include "animparams/anim_text.h"

namespace animparams {
namespace {

OrderIndex::Key IndexKey(const KeyPrefix& prefix) { return {prefix.high, prefix.low}; }

}  // namespace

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
  records.clear();
  records.shrink_to_fit();
  arena.Clear();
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
    LowerInPlace(records[first].id, records[first].idSize);
    idleCapitals.erase(idleCapitals.begin());
  }
  // An id equal to any of the set's ignoring case is dropped, wherever it stands in its run.
  place.duplicate = idleIds.Contains(id, [&](uint32_t record) { return IdOf(record); });
  return place;
}

void OrderedEntries::Store(const Placement& place, std::string_view id, std::string_view lines) {
  Record record;
  record.idSize = id.size();
  // Most blocks hold one of the two new-anim texts; those need no copy of their own.
  if (lines == kNewAnimLines) {
    record.id = arena.Store(id);
    record.lines = size_t{Record::kNewAnim} << Record::kKindShift;
  } else if (lines == kNewSymmetricAnimLines) {
    record.id = arena.Store(id);
    record.lines = size_t{Record::kNewSymmetricAnim} << Record::kKindShift;
  } else {
    record.id = arena.Store(id, lines);
    record.lines = lines.size();  // a block of 2^62 bytes is far beyond any memory
  }
  const uint32_t number = static_cast<uint32_t>(records.size());
  records.push_back(record);
  order.Insert(place.at, {place.key, number});
  if (ordering == Ordering::kIdle) {
    idleIds.Insert(number, id);
    if (HasCapitals(id)) idleCapitals.insert(number);
  }
}

}  // namespace animparams
