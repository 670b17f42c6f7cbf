// AddAnim: how a block joins a set. The entries find its place under the set's ordering and keep
// it; the set decides what a new anim's block holds and announces it.
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"

namespace animparams {

std::string_view AnimParamsFile::NewAnimLines() const {
  return IsSymmetric(animType) ? kNewSymmetricAnimLines : kNewAnimLines;
}

void AnimParamsFile::AddAnim(std::string& animId, const AnimEntry* entry) {
  if (!initialized) {
    console->Say(kNotInitialized);
    return;
  }
  // Taken before any lower-casing: a new anim is stored and announced as the caller gave it. Only
  // the idle ordering lowers the caller's text, so only it needs the copy.
  const bool lowers = IsIdle(animType);
  const std::string copy = entry == nullptr && lowers ? animId : std::string();
  const std::string& newId = lowers ? copy : animId;
  const OrderedEntries::Placement place = entries.Place(animId);
  if (place.duplicate) return;
  if (entry == nullptr) {
    entries.Store(place, newId, NewAnimLines());
    console->Say(kAnimAdded, newId);
    ++addedCount;
  } else {
    // The reader hands over its block's own id, so under the idle ordering it is stored lowered.
    entries.Store(place, entry->animId, entry->lines);
  }
}

void AnimParamsFile::AddAnim(std::string_view foundId) {
  if (!initialized) {
    console->Say(kNotInitialized);
    return;
  }
  // The idle ordering lowers the id it places; one buffer for every call spares a string per name.
  OrderedEntries::Placement place;
  if (IsIdle(animType)) {
    lowered.assign(foundId);
    place = entries.Place(lowered);
  } else {
    place = entries.Place(foundId);
  }
  if (place.duplicate) return;
  entries.Store(place, foundId, NewAnimLines());
  console->Say(kAnimAdded, foundId);
  ++addedCount;
}

template <class FoundIds>
void AnimParamsFile::AddAnims(const FoundIds& foundIds) {
  if (foundIds.empty()) return;
  if (!initialized) {
    for (std::string_view id : foundIds) AddAnim(id);
    return;
  }
  std::vector<bool> stored;
  entries.StoreAll(foundIds, NewAnimLines(), &stored);
  // Announced in the order of the calls they stand for.
  for (size_t i = 0; i < foundIds.size(); ++i) {
    if (!stored[i]) continue;
    console->Say(kAnimAdded, foundIds[i]);
    ++addedCount;
  }
}

template void AnimParamsFile::AddAnims(const std::vector<std::string_view>&);
template void AnimParamsFile::AddAnims(const platform::NameList&);

}  // namespace animparams
