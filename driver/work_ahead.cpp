#include "driver/work_ahead.h"

#include <cassert>
#include <utility>

#include "animparams/anim_types.h"

namespace driver {

Listings::Listings(platform::FileSystem& fileSystem, Concurrency concurrency)
    : disk(fileSystem), ahead(concurrency == Concurrency::kThreads) {
  if (!ahead) return;
  for (int type = 1; type <= kHeld && type <= animparams::kStandardTypeCount; ++type) Start(type);
}

void Listings::BeginIdle() {
  assert(taken == animparams::kStandardTypeCount);
  if (ahead) Start(animparams::Idl);
}

void Listings::Start(int type) {
  platform::FileSystem& on = disk;
  listings[type - 1] = std::make_unique<Listing>(
      [&on, pattern = animparams::SourcePattern(animparams::TypeInfo(type))] {
        return on.FindEntries(pattern);
      });
}

platform::NameList Listings::Take(int type) {
  // In type order, each once: the next listings begin as the earlier ones are done with.
  assert(type == taken + 1 && type <= animparams::kSlotCount);
  taken = type;
  if (!ahead) return disk.FindEntries(animparams::SourcePattern(animparams::TypeInfo(type)));
  // The scan of the type before is done and its names are gone: one more listing may begin.
  if (type > 1 && type - 1 + kHeld <= animparams::kStandardTypeCount) Start(type - 1 + kHeld);
  assert(listings[type - 1] != nullptr);  // the idle type's begins with BeginIdle
  const std::unique_ptr<Listing> listing = std::move(listings[type - 1]);
  return listing->Take();
}

InitAhead::InitAhead(animparams::AnimParamsFile& toRead, int ofType, Concurrency concurrency)
    : set(toRead), type(ofType) {
  if (concurrency != Concurrency::kThreads) return;
  set.SayOn(holding);
  init = std::make_unique<platform::Background<bool>>([this] { return set.Init(type); });
}

bool InitAhead::Take(animparams::Console& console) {
  if (init == nullptr) {
    // In turn: Init says its messages where they belong.
    set.SayOn(console);
    return set.Init(type);
  }
  const bool initialized = init->Take();
  console.SayHeld(said);
  set.SayOn(console);
  return initialized;
}

}  // namespace driver
