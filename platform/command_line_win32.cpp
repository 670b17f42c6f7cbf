// The arguments in UTF-16, as the C library parsed them: the narrow argv holds best fits ("cafe"
// for "café" under 932), which would lead to another folder.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/code_page.h"
#include "platform/command_line.h"

namespace {

struct StartupInfo {
  int newMode;
};

}  // namespace

// msvcrt's own parse of the command line into wide arguments, the one that gave argv.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                              StartupInfo* info);

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int wideCount = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  StartupInfo info{0};
  if (__wgetmainargs(&wideCount, &wide, &environment, 0, &info) != 0 || wide == nullptr ||
      wideCount != argc) {
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < wideCount; ++i) arguments.push_back(Narrow(wide[i]));
  return arguments;
}

bool LostCharacters(std::string_view heldName) {
  return heldName.find('\x1a') != std::string_view::npos;
}

}  // namespace platform
