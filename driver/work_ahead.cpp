#include "driver/work_ahead.h"

#include <cassert>
#include <utility>

#include "animparams/anim_types.h"

namespace driver {

Listings::Listings(platform::FileSystem& fileSystem, Concurrency concurrency)
    : disk(fileSystem), ahead(concurrency == Concurrency::kThreads) {
  if (!ahead) return;
  for (int type = 1; type <= kHeld && type <= animparams::kStandardTypeCount; ++type) Start(type);
  Start(animparams::Idl);
}

void Listings::BeforeWrites() {
  assert(taken == animparams::kStandardTypeCount);
  if (!ahead || listings[animparams::Idl - 1] == nullptr) return;
  idleNames = listings[animparams::Idl - 1]->Take();
  listings[animparams::Idl - 1] = nullptr;
  idleListed = true;
}

void Listings::BeginIdle(bool listAgain) {
  assert(taken == animparams::kStandardTypeCount);
  if (!ahead || !listAgain) return;
  idleNames = platform::NameList();
  idleListed = false;
  Start(animparams::Idl);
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
  if (type == animparams::Idl && idleListed) return std::move(idleNames);
  assert(listings[type - 1] != nullptr);
  const std::unique_ptr<Listing> listing = std::move(listings[type - 1]);
  return listing->Take();
}

}  // namespace driver
