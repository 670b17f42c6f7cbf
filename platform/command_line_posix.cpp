// Names are bytes: the arguments as they came.
#include "platform/command_line.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool LostCharacters(std::string_view) { return false; }

}  // namespace platform
