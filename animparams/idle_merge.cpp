#include "animparams/idle_merge.h"

#include <algorithm>
#include <cassert>

#include "animparams/anim_text.h"
#include "animparams/index_key.h"
#include "platform/name_list.h"

namespace animparams {
namespace {

// The idle merge sorts its ids by pieces of about this many (at most so many pieces).
constexpr size_t kMergePieceIds = 1 << 16;
constexpr size_t kMaxMergePieces = 255;

bool Same(OrderIndex::Position a, OrderIndex::Position b) {
  return a.chunk == b.chunk && a.offset == b.offset;
}

}  // namespace

template <class Ids>
IdleMerge<Ids>::IdleMerge(OrderedEntries& into, const Ids& merging,
                          const OrderedEntries::BlockLines& blockLines,
                          std::vector<bool>* storedOut)
    : entries(into), ids(merging), lines(blockLines), stored(storedOut), at(into.order.Begin()) {}

template <class Ids>
OrderIndex::Key IdleMerge<Ids>::KeyOf(size_t i) const {
  return IndexKey(IdleOrderPrefix(ReadIdleKey(ids[i])));
}

template <class Ids>
bool IdleMerge<Ids>::SameKey(std::string_view id, std::string_view runId, bool decides) const {
  return decides || CompareIdleIds(id, runId) == 0;
}

template <class Ids>
void IdleMerge<Ids>::Run() {
  // The duplicate test goes by sort and merge too: ids equal ignoring case have equal keys. The
  // hash of the ids is made again when an id is next placed one by one; its room goes first.
  entries.idleIds.Clear();
  entries.idleIdsStale = true;
  Partition();
  shared = SharedIdleWordLength(ids);
  incoming.reserve(*std::max_element(pieceSize.begin(), pieceSize.end()));
  // Which of the stored ids a later one lowers is found after the merge, from each id's run and
  // from where entries stand between the runs.
  if (capitals) lowering = IdleLowering(ids.size());
  for (size_t piece = 0; piece < pieces; ++piece) {
    if (pieceSize[piece] == 0) continue;
    SortPiece(piece);
    // Every id of the piece, and a piece's keys all above the pieces' before it: the merge walks
    // the entries once, piece after piece.
    assert(incoming.size() == pieceSize[piece]);
    assert(run == 0 ||
           CompareIdleKeys(ReadIdleKey(highest), ReadIdleKey(ids[incoming.front().record])) < 0);
    assert(std::is_sorted(incoming.begin(), incoming.end(),
                          [](const Slot& a, const Slot& b) { return a.key < b.key; }));
    highest = ids[incoming.back().record];
    for (size_t next = 0; next < incoming.size(); ++run) next = MergeRun(next);
  }
  PassRest();
  LowerPassed();
  if (!capitals) return;
  // Their room is for what Find keeps.
  std::vector<Slot>().swap(incoming);
  std::vector<uint8_t>().swap(pieceOf);
  LowerStored();
}

template <class Ids>
void IdleMerge<Ids>::Partition() {
  pieces = std::min<size_t>(kMaxMergePieces, 1 + ids.size() / kMergePieceIds);
  pieceSize.assign(pieces, 0);
  for (std::string_view id : ids) capitals = capitals || HasCapitals(id);
  if (pieces == 1) {
    pieceSize[0] = ids.size();
    return;
  }
  std::vector<OrderIndex::Key> sample;
  const size_t step = std::max<size_t>(1, ids.size() / (64 * pieces));
  for (size_t i = 0; i < ids.size(); i += step) sample.push_back(KeyOf(i));
  std::sort(sample.begin(), sample.end());
  std::vector<OrderIndex::Key> pivots;
  for (size_t p = 1; p < pieces; ++p) pivots.push_back(sample[p * sample.size() / pieces]);
  pieceOf.resize(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    const OrderIndex::Key key = KeyOf(i);
    pieceOf[i] =
        static_cast<uint8_t>(std::upper_bound(pivots.begin(), pivots.end(), key) - pivots.begin());
    ++pieceSize[pieceOf[i]];
  }
}

template <class Ids>
void IdleMerge<Ids>::SortPiece(size_t piece) {
  incoming.clear();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (pieces == 1 || pieceOf[i] == piece) {
      incoming.push_back(
          {IndexKey(IdleOrderPrefix(ReadIdleKey(ids[i]), shared)), static_cast<uint32_t>(i)});
    }
  }
  // Of equal keys the later id first, as each new id goes before the entries of its key.
  std::sort(incoming.begin(), incoming.end(), [&](const Slot& a, const Slot& b) {
    if (a.key != b.key) return a.key < b.key;
    const int byKey = CompareIdleIds(ids[a.record], ids[b.record]);
    return byKey != 0 ? byKey < 0 : a.record > b.record;
  });
  // The merge takes the index's keys.
  if (shared != 0) {
    for (Slot& slot : incoming) slot.key = KeyOf(slot.record);
  }
}

template <class Ids>
size_t IdleMerge<Ids>::MergeRun(size_t next) {
  const OrderIndex::Key key = incoming[next].key;
  const std::string_view runId = ids[incoming[next].record];
  // Mostly the index key alone tells an id of the run's key; else its text does.
  const bool decides = IdleOrderPrefixDecides(PrefixOf(key));
  size_t end = next + 1;
  while (end < incoming.size() && incoming[end].key == key &&
         SameKey(ids[incoming[end].record], runId, decides))
    ++end;
  PassEntriesBelow(key, runId, decides);
  // The entries of the run's key stay after it; they go into the index with what follows.
  const OrderIndex& order = entries.order;
  Position sameKeyEnd = at;
  while (!order.AtEnd(sameKeyEnd) && order.KeyAt(sameKeyEnd) == key &&
         SameKey(entries.IdOf(order.At(sameKeyEnd)), runId, decides))
    sameKeyEnd = order.Next(sameKeyEnd);
  FindKept(next, end, sameKeyEnd);
  if (capitals) {
    for (size_t k = next; k < end; ++k) lowering.InRun(incoming[k].record, run);
  }
  StoreFound(key);
  return end;
}

template <class Ids>
void IdleMerge<Ids>::PassEntriesBelow(const OrderIndex::Key& key, std::string_view runId,
                                      bool decides) {
  OrderIndex& order = entries.order;
  const auto below = [&](Position p) {
    if (order.KeyAt(p) != key) return order.KeyAt(p) < key;
    return !decides && CompareIdleIds(entries.IdOf(order.At(p)), runId) < 0;
  };
  bool passed = false;
  for (; !order.AtEnd(at) && below(at); at = order.Next(at)) {
    merged.Insert(merged.End(), {order.KeyAt(at), order.At(at)});
    passed = true;
  }
  if (capitals && passed && run > 0) lowering.EntryAfterRun(run - 1);
  order.FreeBefore(at);  // the merged index takes the room over
  // The first entry not below the run is where the run's first id found stops: lowered.
  if (order.AtEnd(at) || entries.idleCapitals.empty()) return;
  const uint32_t stop = order.At(at);
  if (!HasCapitals(entries.IdOf(stop))) return;
  entries.idleCapitals.erase(stop);
  LowerInPlace(entries.records[stop].IdText(), entries.records[stop].IdSize());
}

template <class Ids>
void IdleMerge<Ids>::FindKept(size_t next, size_t end, Position sameKeyEnd) {
  found.clear();
  if (end - next == 1 && Same(at, sameKeyEnd)) {
    found.push_back(incoming[next].record);  // most runs: one id, no entry of its key
    return;
  }
  const OrderIndex& order = entries.order;
  present.clear();
  for (Position p = at; !Same(p, sameKeyEnd); p = order.Next(p))
    present.push_back(entries.IdOf(order.At(p)));
  for (size_t k = end; k-- > next;) {  // in the order the ids were found
    const std::string_view id = ids[incoming[k].record];
    const bool duplicate = std::any_of(present.begin(), present.end(), [&](std::string_view other) {
      return CompareIgnoringCase(other, id) == 0;
    });
    present.push_back(id);
    if (!duplicate) found.push_back(incoming[k].record);
  }
}

template <class Ids>
void IdleMerge<Ids>::StoreFound(const OrderIndex::Key& key) {
  // Records in the order the ids were found, so that the later one comes first in its key's run.
  const size_t first = entries.records.size();
  for (uint32_t index : found) {
    (*stored)[index] = true;
    const uint32_t record = entries.StoreBlock(ids[index], lines[index]);
    if (capitals) lowering.StoredAs(index, record);
  }
  for (size_t k = found.size(); k-- > 0;)
    merged.Insert(merged.End(), {key, static_cast<uint32_t>(first + k)});
}

template <class Ids>
void IdleMerge<Ids>::PassRest() {
  OrderIndex& order = entries.order;
  for (; !order.AtEnd(at); at = order.Next(at)) {
    if (at.offset == 0) order.FreeBefore(at);
    merged.Insert(merged.End(), {order.KeyAt(at), order.At(at)});
  }
  order = std::move(merged);
}

template <class Ids>
void IdleMerge<Ids>::LowerPassed() {
  // Every entry of a key below the highest id's is passed by that id and lowered.
  const IdleKey highestKey = ReadIdleKey(highest);
  auto& capitalIds = entries.idleCapitals;
  while (!capitalIds.empty()) {
    const uint32_t first = *capitalIds.begin();
    if (CompareIdleKeys(ReadIdleKey(entries.IdOf(first)), highestKey) >= 0) break;
    LowerInPlace(entries.records[first].IdText(), entries.records[first].IdSize());
    capitalIds.erase(capitalIds.begin());
  }
}

template <class Ids>
void IdleMerge<Ids>::LowerStored() {
  // The stored ids with capitals: lowered when a later id passes or stops at them, else kept
  // track of like any other.
  lowering.Find(run, [&](uint32_t record, bool lowered) {
    auto& r = entries.records[record];
    if (!HasCapitals(r.Id())) return;
    if (lowered) {
      LowerInPlace(r.IdText(), r.IdSize());
    } else {
      entries.idleCapitals.insert(record);
    }
  });
}

template class IdleMerge<std::vector<std::string_view>>;
template class IdleMerge<platform::NameList>;
template class IdleMerge<TextPieces>;

}  // namespace animparams
