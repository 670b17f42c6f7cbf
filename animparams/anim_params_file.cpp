#include "animparams/anim_params_file.h"

#include "animparams/messages.h"
#include "platform/paths.h"

namespace animparams {

AnimParamsFile::AnimParamsFile(platform::FileSystem& onDisk, Console& sayOn)
    : disk(onDisk), console(&sayOn) {
  // Slots that a configuration file leaves unnamed keep these, so no set opens an unset name.
  for (int slot = 0; slot < kSlotCount; ++slot)
    fileNames[static_cast<size_t>(slot)] = kAnimTypes[static_cast<size_t>(slot)].defaultFileName;
}

bool AnimParamsFile::Init(int32_t type) {
  if (type == 0) {
    console->Say(kInvalidType);
    return false;
  }
  animType = type;
  initialized = true;
  entries.Clear(TypeInfo(type).ordering);
  addedCount = 0;
  leftOut.clear();
  comments.clear();
  comments.shrink_to_fit();
  // The file is read even when the configuration failed: its blocks are then refused one by one.
  const bool configured = LoadConfig(kConfigFileName);
  initialized = initialized && configured;
  // A name past the system's limit, refused by the configuration, names no file to read.
  const bool read = !platform::PastPathLimit(OwnFileName()) && ReadExisting();
  initialized = initialized && read;
  // The scan's ids come all at once, after the listing is sorted, which needs the room.
  entries.FreeLookups();
  return initialized;
}

}  // namespace animparams
