#include "driver/options.h"

#include <string_view>

#include "animparams/messages.h"

namespace driver {
namespace {

CommandLine UsageError(const char* message, std::string_view argument) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.error = message;
  line.errorArgument = std::string(argument);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded) return UsageError(animparams::kUnknownOption, arg);
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-n" || arg == "--dry-run") {
      line.options.dryRun = true;
    } else if (arg == "--check") {
      line.options.dryRun = true;
      line.options.check = true;
    } else if (arg == "-h" || arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "-C" || arg == "--directory") {
      if (i + 1 == argc) return UsageError(animparams::kMissingDirectoryValue, arg);
      line.options.directories.emplace_back(argv[++i]);
    } else if (arg.substr(0, 12) == "--directory=") {
      line.options.directories.emplace_back(arg.substr(12));
    } else if (arg.size() > 2 && arg.substr(0, 2) == "-C") {
      line.options.directories.emplace_back(arg.substr(2));
    } else {
      return UsageError(animparams::kUnknownOption, arg);
    }
  }
  if (help) {
    line.action = Action::kHelp;
  } else if (version) {
    line.action = Action::kVersion;
  }
  return line;
}

}  // namespace driver
