// AddAnim: the two orderings of a parameter set, found through the index in O(log n).
//
// The set is always sorted, so each ordering's linear scan stops at the first entry that is not
// below the new id; the index finds that entry directly. Under the idle ordering the scan also
// lower-cases every entry it visits, which is every entry up to and including the one it stops
// at: only entries that still hold capitals are kept track of, and each is lowered at most once.
#include <string_view>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"
#include "animparams/messages.h"

namespace animparams {
namespace {

bool IsSymmetric(int32_t type) { return type >= AS && type <= DS; }

OrderIndex::Key IndexKey(const KeyPrefix& prefix) { return {prefix.high, prefix.low}; }

}  // namespace

bool AnimParamsFile::IdleOrder::operator()(uint32_t a, uint32_t b) const {
  const int byKey = CompareIdleKeys(ReadIdleKey(set->IdOf(a)), ReadIdleKey(set->IdOf(b)));
  if (byKey != 0) return byKey < 0;
  return a > b;  // of equal keys the later record comes first
}

void AnimParamsFile::AddAnim(std::string& animId, const AnimEntry* entry) {
  if (!initialized) {
    console.Say(kNotInitialized);
    return;
  }
  // Taken before any lower-casing: a new anim is stored and announced as the caller gave it.
  const std::string newId = entry == nullptr ? animId : std::string();
  OrderIndex::Position at;
  OrderIndex::Key key;
  const bool duplicate =
      animType == Idl ? PlaceByIdleKey(animId, &at, &key) : PlaceBySuffix(animId, &at, &key);
  if (duplicate) return;
  if (entry == nullptr) {
    Store(at, key, newId, IsSymmetric(animType) ? kNewSymmetricAnimLines : kNewAnimLines);
    console.Say(kAnimAdded, newId);
    ++addedCount_;
  } else {
    // The reader hands over its block's own id, so under the idle ordering it is stored lowered.
    Store(at, key, entry->animId, entry->lines);
  }
}

bool AnimParamsFile::PlaceBySuffix(std::string_view id, OrderIndex::Position* at,
                                   OrderIndex::Key* keyOut) const {
  const OrderIndex::Key key = IndexKey(SuffixOrderPrefix(id));
  *keyOut = key;
  *at = order_.LowerBound([&](const OrderIndex::Slot& slot) {
    if (slot.key != key) return slot.key < key;
    return CompareSuffixOrder(records_[slot.record].Id(), id) < 0;
  });
  // Equal ids ignoring case have equal suffixes, so a duplicate stands right at the place found;
  // and they have equal keys, so another key there spares the look at the record.
  return !order_.AtEnd(*at) && order_.KeyAt(*at) == key &&
         CompareIgnoringCase(records_[order_.At(*at)].Id(), id) == 0;
}

bool AnimParamsFile::PlaceByIdleKey(std::string& animId, OrderIndex::Position* at,
                                    OrderIndex::Key* keyOut) {
  // The prefix folds case, so it is the same before and after the lower-casing below.
  const IdleKey key = ReadIdleKey(animId);
  const OrderIndex::Key prefix = IndexKey(IdleOrderPrefix(key));
  *keyOut = prefix;
  *at = order_.End();
  if (order_.empty()) return false;  // nothing is visited, so nothing is lower-cased
  LowerInPlace(animId);
  *at = order_.LowerBound([&](const OrderIndex::Slot& slot) {
    if (slot.key != prefix) return slot.key < prefix;
    return CompareIdleKeys(ReadIdleKey(records_[slot.record].Id()), key) < 0;
  });
  const bool appends = order_.AtEnd(*at);
  const IdleOrder before{this};
  while (!idleCapitals_.empty()) {
    const uint32_t first = *idleCapitals_.begin();
    if (!appends && before(order_.At(*at), first)) break;
    LowerInPlace(records_[first].id, records_[first].idSize);
    idleCapitals_.erase(idleCapitals_.begin());
  }
  // An id equal to any of the set's ignoring case is dropped, wherever it stands in its run.
  return idleIds_.Contains(animId, [&](uint32_t record) { return IdOf(record); });
}

void AnimParamsFile::Store(OrderIndex::Position at, const OrderIndex::Key& key, std::string_view id,
                           std::string_view lines) {
  Record record;
  record.idSize = id.size();
  // Most blocks hold one of the two new-anim texts; those need no copy of their own.
  if (lines == kNewAnimLines) {
    record.id = arena_.Store(id);
    record.lines = size_t{Record::kNewAnim} << Record::kKindShift;
  } else if (lines == kNewSymmetricAnimLines) {
    record.id = arena_.Store(id);
    record.lines = size_t{Record::kNewSymmetricAnim} << Record::kKindShift;
  } else {
    record.id = arena_.Store(id, lines);
    record.lines = lines.size();  // a block of 2^62 bytes is far beyond any memory
  }
  const uint32_t number = static_cast<uint32_t>(records_.size());
  records_.push_back(record);
  order_.Insert(at, {key, number});
  if (animType == Idl) {
    idleIds_.Insert(number, id);
    if (HasCapitals(id)) idleCapitals_.insert(number);
  }
}

}  // namespace animparams
