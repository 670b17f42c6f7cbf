// What a parameter set needs on the real disk (the fuzz harnesses; unit tests use
// tests/memory_file_system.h): the disk, and a console that keeps what is said.
#pragma once

#include <string>

#include "animparams/messages.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

namespace testing_support {

struct SetSurroundings {
  platform::RealFileSystem disk;
  platform::StringOutput output;
  animparams::Console console{output, output};
  // What was said since the last call.
  std::string Said() { return output.Take(); }
};

}  // namespace testing_support
