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

constexpr std::string_view kNewAnimLines = "//new anim\n";
constexpr std::string_view kNewSymmetricAnimLines = "//new anim\nsymmetric=true\n";

bool IsSymmetric(int32_t type) { return type >= AS && type <= DS; }

}  // namespace

bool AnimParamsFile::IdleOrder::operator()(uint32_t a, uint32_t b) const {
  const int byKey = CompareIdleKeys(ReadIdleKey(set->IdOf(a)), ReadIdleKey(set->IdOf(b)));
  if (byKey != 0) return byKey < 0;
  return a > b;  // of equal keys the later record comes first
}

size_t AnimParamsFile::FoldedHash::operator()(uint32_t record) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (char c : set->IdOf(record)) {
    const unsigned char b = static_cast<unsigned char>(c);
    hash = (hash ^ ((b >= 'A' && b <= 'Z') ? b - 'A' + 'a' : b)) * 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool AnimParamsFile::FoldedEqual::operator()(uint32_t a, uint32_t b) const {
  return CompareIgnoringCase(set->IdOf(a), set->IdOf(b)) == 0;
}

void AnimParamsFile::AddAnim(std::string& animId, const AnimEntry* entry) {
  if (!initialized) {
    Say(kNotInitialized);
    return;
  }
  // Taken before any lower-casing: a new anim is stored and announced as the caller gave it.
  const std::string newId = entry == nullptr ? animId : std::string();
  OrderIndex::Position at;
  const bool duplicate = animType == Idl ? PlaceByIdleKey(animId, &at) : PlaceBySuffix(animId, &at);
  if (duplicate) return;
  if (entry == nullptr) {
    Store(at, newId, IsSymmetric(animType) ? kNewSymmetricAnimLines : kNewAnimLines);
    Say(kAnimAdded, newId);
    ++addedCount_;
  } else {
    // The reader hands over its block's own id, so under the idle ordering it is stored lowered.
    Store(at, entry->animId, entry->lines);
  }
}

bool AnimParamsFile::PlaceBySuffix(std::string_view id, OrderIndex::Position* at) const {
  *at = order_.LowerBound(
      [&](uint32_t record) { return CompareSuffixOrder(records_[record].Id(), id) < 0; });
  // Equal ids ignoring case have equal suffixes, so a duplicate stands right at the place found.
  return !order_.AtEnd(*at) && CompareIgnoringCase(records_[order_.At(*at)].Id(), id) == 0;
}

bool AnimParamsFile::PlaceByIdleKey(std::string& animId, OrderIndex::Position* at) {
  *at = order_.End();
  if (order_.empty()) return false;  // nothing is visited, so nothing is lower-cased
  LowerInPlace(animId);
  const IdleKey key = ReadIdleKey(animId);
  *at = order_.LowerBound([&](uint32_t record) {
    return CompareIdleKeys(ReadIdleKey(records_[record].Id()), key) < 0;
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
  probe_ = animId;
  const bool duplicate = idleIds_.count(kProbe) > 0;
  probe_ = {};
  return duplicate;
}

void AnimParamsFile::Store(OrderIndex::Position at, std::string_view id, std::string_view lines) {
  Record record;
  record.id = arena_.Store(id);
  record.idSize = id.size();
  // Most blocks hold one of the two default texts; those need no copy of their own.
  if (lines == kNewAnimLines) {
    record.lines = kNewAnimLines.data();
  } else if (lines == kNewSymmetricAnimLines) {
    record.lines = kNewSymmetricAnimLines.data();
  } else {
    record.lines = arena_.Store(lines);
  }
  record.linesSize = lines.size();
  const uint32_t number = static_cast<uint32_t>(records_.size());
  records_.push_back(record);
  order_.Insert(at, number);
  if (animType == Idl) {
    idleIds_.insert(number);
    if (HasCapitals(id)) idleCapitals_.insert(number);
  }
}

}  // namespace animparams
