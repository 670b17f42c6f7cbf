// The --help text: the frame of animparams/messages.h around the options' lines of
// driver/option_definitions.txt.
#pragma once

#include <cstddef>

#include "animparams/messages.h"
#include "driver/option_table.h"

namespace driver {
namespace usage_text {

// Composed while compiling, so that kUsage is a constant text like every other message.
struct Text {
  char bytes[animparams::usage_text::Compose(option_table::kHelpLines, nullptr) + 1];
};

constexpr Text Composed() {
  Text text{};
  animparams::usage_text::Compose(option_table::kHelpLines, text.bytes);
  return text;
}

inline constexpr Text kText = Composed();

}  // namespace usage_text

inline constexpr const char* kUsage = usage_text::kText.bytes;

}  // namespace driver
