// What a parameter set needs on the real disk (the fuzz harnesses; unit tests use
// tests/memory_file_system.h): the disk, and a console that keeps what is said; and the set's
// blocks as copies, for the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

namespace testing_support {

// Copies of the set's blocks, in the set's order.
inline std::vector<animparams::AnimEntry> EntriesOf(const animparams::AnimParamsFile& set) {
  std::vector<animparams::AnimEntry> copies;
  copies.reserve(set.Size());
  set.ForEachEntry([&](std::string_view id, std::string_view lines) {
    copies.push_back({std::string(id), std::string(lines)});
  });
  return copies;
}

struct SetSurroundings {
  platform::RealFileSystem disk;
  platform::StringOutput output;
  animparams::Console console{output, output};
  // What was said since the last call.
  std::string Said() { return output.Take(); }
};

}  // namespace testing_support
