// LoadConfig: the configuration file names the parameter file of each anim type.
//
// A section header is a whole line equal to one of the nine header texts (letters compared
// without regard to case, its line feed included); the line right after it is that slot's file
// name, whatever it holds. Every other line is ignored. A file that holds git's conflict markers is
// not read.
#include <string>
#include <string_view>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"
#include "animparams/byte_order_mark.h"
#include "animparams/conflict_markers.h"
#include "animparams/messages.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace animparams {
namespace {

int HeaderSlot(std::string_view line) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (CompareIgnoringCase(line, kAnimTypes[static_cast<size_t>(slot)].configHeader) == 0)
      return slot;
  }
  return -1;
}

}  // namespace

bool AnimParamsFile::LoadConfig(const std::string& configName) {
  std::string text;
  bool configured = true;
  const platform::ReadResult read =
      platform::ReadTextFile(disk, disk.ResolvePath(configName), &text);
  switch (read.status) {
    case platform::ReadStatus::kMissing:
      // A directory of that name is no configuration a run may go without.
      if (disk.HasDirectory(configName)) {
        console->Say(kConfigUnreadable, configName);
        console->SayError(kSystemReason, configName,
                          read.reason.empty() ? kIsADirectory : read.reason);
        return false;
      }
      configured = false;
      for (int slot = 0; slot < kSlotCount; ++slot)
        fileNames[static_cast<size_t>(slot)] =
            kAnimTypes[static_cast<size_t>(slot)].defaultFileName;
      break;
    case platform::ReadStatus::kUnreadable:
      console->Say(kConfigUnreadable, configName);
      SayWhy(*console, configName, read.reason);
      return false;
    case platform::ReadStatus::kOk: {
      const TextMark mark = MarkOf(text);
      if (mark == TextMark::kWide) {
        console->Say(kConfigUnreadable, configName);
        console->SayError(kSystemReason, configName, kWideText);
        return false;
      }
      // A mark is not part of the first line, which may be a section header.
      const std::string_view content =
          std::string_view(text).substr(mark == TextMark::kUtf8 ? kUtf8Mark.size() : 0);
      if (const size_t marker = ConflictMarkerLine(content); marker != 0) {
        console->Say(kConfigUnreadable, configName);
        console->SayError(kUnresolvedConflict, configName, std::to_string(marker));
        return false;
      }
      platform::LineReader lines(content);
      std::string_view line;
      while (lines.Next(&line)) {
        const int slot = HeaderSlot(line);
        if (slot < 0) continue;
        std::string_view value;
        if (!lines.Next(&value)) {
          // The message names the header as it stands in the table, without its line feed.
          const std::string_view header = kAnimTypes[static_cast<size_t>(slot)].configHeader;
          console->Say(kMissingValue, header.substr(0, header.size() - 1), configName);
          return false;
        }
        if (value.back() == '\n') value.remove_suffix(1);
        fileNames[static_cast<size_t>(slot)].assign(value);
        // Refused at once: no file has such a name, and each look at it would cost its length.
        if (platform::PastPathLimit(fileNames[static_cast<size_t>(slot)])) {
          const std::string_view header = kAnimTypes[static_cast<size_t>(slot)].configHeader;
          console->Say(kNameTooLong, header.substr(0, header.size() - 1), configName);
          return false;
        }
      }
      break;
    }
  }
  // A second type writing the same file would throw away the first one's additions.
  const std::string& own = OwnFileName();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string& other = fileNames[static_cast<size_t>(slot)];
    if (slot == Slot() || own.empty() || other.empty()) continue;
    if (disk.SameFile(own, other)) {
      if (configured) {
        console->Say(kSharedFile, own, configName);
      } else {
        console->Say(kSharedByLink, own, other);
      }
      return false;
    }
  }
  return true;
}

}  // namespace animparams
