// The two orderings of a parameter set, found through the index in O(log n).
//
// The set is always sorted, so each ordering's linear scan stops at the first entry that is not
// below the new id; the index finds that entry directly. Under the idle ordering the scan also
// lower-cases every entry it visits, which is every entry up to and including the one it stops
// at: only entries that still hold capitals are kept track of, and each is lowered at most once.
#include "animparams/ordered_entries.h"

#include <algorithm>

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
  order.Insert(place.at, {place.key, StoreRecord(id, lines)});
}

uint32_t OrderedEntries::StoreRecord(std::string_view id, std::string_view lines) {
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
  if (ordering == Ordering::kIdle) {
    idleIds.Insert(number, id);
    if (HasCapitals(id)) idleCapitals.insert(number);
  }
  return number;
}

bool OrderedEntries::StoresAllAtOnce(const std::vector<std::string_view>& ids) const {
  if (ordering == Ordering::kSuffix) return true;
  if (!idleCapitals.empty()) return false;
  for (std::string_view id : ids) {
    if (HasCapitals(id)) return false;
  }
  return true;
}

void OrderedEntries::StoreAll(const std::vector<std::string_view>& ids, std::string_view lines,
                              std::vector<bool>* stored) {
  stored->assign(ids.size(), false);
  const bool idle = ordering == Ordering::kIdle;
  using Slot = OrderIndex::Slot;
  // The incoming ids as slots: under the suffix ordering a slot's record is the id's index in ids
  // until the merge stores it; under the idle ordering it is stored first.
  std::vector<Slot> incoming;
  incoming.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!idle) {
      incoming.push_back({IndexKey(SuffixOrderPrefix(ids[i])), static_cast<uint32_t>(i)});
      continue;
    }
    // The duplicate test of one id after the other: against the entries and the ids before it.
    if (idleIds.Contains(ids[i], [&](uint32_t record) { return IdOf(record); })) continue;
    (*stored)[i] = true;
    const OrderIndex::Key key = IndexKey(IdleOrderPrefix(ReadIdleKey(ids[i])));
    incoming.push_back({key, StoreRecord(ids[i], lines)});
  }
  // Suffix order, ties (equal ids ignoring case) by their place in ids, so that the first of them
  // is the one kept. Idle order, ties by record, the later first, as each new id goes before the
  // entries of its key.
  std::sort(incoming.begin(), incoming.end(), [&](const Slot& a, const Slot& b) {
    if (a.key != b.key) return a.key < b.key;
    if (idle) {
      const int byKey = CompareIdleKeys(ReadIdleKey(IdOf(a.record)), ReadIdleKey(IdOf(b.record)));
      return byKey != 0 ? byKey < 0 : a.record > b.record;
    }
    const int bySuffix = CompareSuffixOrder(ids[a.record], ids[b.record]);
    return bySuffix != 0 ? bySuffix < 0 : a.record < b.record;
  });
  // Negative when the entry goes before the incoming id; zero, under the suffix ordering, when the
  // two are equal ignoring case.
  const auto compare = [&](const Slot& entry, const Slot& in) {
    if (entry.key != in.key) return entry.key < in.key ? -1 : 1;
    if (idle) {
      const int byKey =
          CompareIdleKeys(ReadIdleKey(IdOf(entry.record)), ReadIdleKey(IdOf(in.record)));
      return byKey < 0 ? -1 : 1;  // an id goes before the entries of its own key
    }
    return CompareSuffixOrder(IdOf(entry.record), ids[in.record]);
  };
  OrderIndex merged;
  bool kept = false;  // whether an incoming id was kept, and which: its slot before the merge
  Slot last{};
  const auto take = [&](const Slot& in) {
    if (idle) {
      merged.Insert(merged.End(), in);
      return;
    }
    if (kept && last.key == in.key && CompareSuffixOrder(ids[last.record], ids[in.record]) == 0)
      return;  // equal to an id before it
    kept = true;
    last = in;
    (*stored)[in.record] = true;
    merged.Insert(merged.End(), {in.key, StoreRecord(ids[in.record], lines)});
  };
  OrderIndex::Position at = order.Begin();
  size_t next = 0;
  while (next < incoming.size()) {
    if (order.AtEnd(at)) {
      take(incoming[next++]);
      continue;
    }
    const Slot entry{order.KeyAt(at), order.At(at)};
    const int c = compare(entry, incoming[next]);
    if (c < 0) {
      merged.Insert(merged.End(), entry);
      at = order.Next(at);
    } else if (c == 0) {
      ++next;  // the entries hold it already
    } else {
      take(incoming[next++]);
    }
  }
  for (; !order.AtEnd(at); at = order.Next(at))
    merged.Insert(merged.End(), {order.KeyAt(at), order.At(at)});
  order = std::move(merged);
}

}  // namespace animparams
