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

// The next line of text from *pos, with its line feed; false at the end of the text.
bool NextLine(std::string_view text, size_t* pos, std::string_view* line) {
  if (*pos >= text.size()) return false;
  const size_t end = text.find('\n', *pos);
  const size_t size = end == std::string_view::npos ? text.size() - *pos : end + 1 - *pos;
  *line = text.substr(*pos, size);
  *pos += size;
  return true;
}

}  // namespace

bool AnimParamsFile::LoadConfig(const std::string& configName) {
  std::string text;
  const platform::ReadResult read =
      platform::ReadTextFile(disk, disk.ResolvePath(configName), &text);
  switch (read.status) {
    case platform::ReadStatus::kMissing:
      for (int slot = 0; slot < kSlotCount; ++slot)
        fileNames[static_cast<size_t>(slot)] =
            kAnimTypes[static_cast<size_t>(slot)].defaultFileName;
      break;
    case platform::ReadStatus::kUnreadable:
      console.Say(kConfigUnreadable, configName);
      SayWhy(console, configName, read.reason);
      return false;
    case platform::ReadStatus::kOk: {
      const TextMark mark = MarkOf(text);
      if (mark == TextMark::kWide) {
        console.Say(kConfigUnreadable, configName);
        return false;
      }
      // A mark is not part of the first line, which may be a section header.
      size_t pos = mark == TextMark::kUtf8 ? kUtf8Mark.size() : 0;
      if (const size_t marker = ConflictMarkerLine(std::string_view(text).substr(pos));
          marker != 0) {
        console.Say(kConfigUnreadable, configName);
        console.SayError(kUnresolvedConflict, configName, std::to_string(marker));
        return false;
      }
      std::string_view line;
      while (NextLine(text, &pos, &line)) {
        const int slot = HeaderSlot(line);
        if (slot < 0) continue;
        std::string_view value;
        if (!NextLine(text, &pos, &value)) {
          // The message names the header as it stands in the table, without its line feed.
          const std::string_view header = kAnimTypes[static_cast<size_t>(slot)].configHeader;
          console.Say(kMissingValue, header.substr(0, header.size() - 1), configName);
          return false;
        }
        if (value.back() == '\n') value.remove_suffix(1);
        fileNames[static_cast<size_t>(slot)].assign(value);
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
      console.Say(kSharedFile, own, configName);
      return false;
    }
  }
  return true;
}

}  // namespace animparams
