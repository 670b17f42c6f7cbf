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

// The value of a numeric option, as "--opt N" or "--opt=N": a whole number from minimum on.
bool TakeNumber(std::string_view value, int minimum, int* number) {
  if (value.empty() || value.size() > 9) return false;
  int taken = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    taken = taken * 10 + (c - '0');
  }
  if (taken < minimum) return false;
  *number = taken;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  bool pollGiven = false;
  bool delayGiven = false;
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
    } else if (arg == "--diff") {
      line.options.dryRun = true;
      line.options.diff = true;
    } else if (arg == "--orphans") {
      line.options.dryRun = true;
      line.options.orphans = true;
    } else if (arg == "--prune") {
      line.options.prune = true;
    } else if (arg == "--watch") {
      line.options.watch = true;
    } else if (arg == "--watch-delay" || arg == "--poll" || arg.substr(0, 14) == "--watch-delay=" ||
               arg.substr(0, 7) == "--poll=") {
      // --watch-delay MS (0 on), --poll SECONDS (1 on); also with "=".
      const bool poll = arg.substr(0, 6) == "--poll";
      const size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      }
      if (!TakeNumber(value, poll ? 1 : 0,
                      poll ? &line.options.pollSeconds : &line.options.watchDelayMs))
        return UsageError(animparams::kMissingNumberValue, name);
      (poll ? pollGiven : delayGiven) = true;
    } else if (arg == "-l" || arg == "--list") {
      line.options.list = true;
    } else if (arg == "-q" || arg == "--quiet") {
      line.options.quiet = true;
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
    } else if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
      // Short options in one argument; a C takes the rest of it, or the next argument.
      for (size_t at = 1; at < arg.size(); ++at) {
        const char c = arg[at];
        if (c == 'n') {
          line.options.dryRun = true;
        } else if (c == 'q') {
          line.options.quiet = true;
        } else if (c == 'l') {
          line.options.list = true;
        } else if (c == 'h') {
          help = true;
        } else if (c == 'C') {
          if (at + 1 < arg.size()) {
            line.options.directories.emplace_back(arg.substr(at + 1));
          } else if (i + 1 < argc) {
            line.options.directories.emplace_back(argv[++i]);
          } else {
            return UsageError(animparams::kMissingDirectoryValue, arg);
          }
          break;
        } else {
          return UsageError(animparams::kUnknownOption, arg);
        }
      }
    } else {
      return UsageError(animparams::kUnknownOption, arg);
    }
  }
  // A check has one answer, and an anim moved away for a moment must not lose its block.
  if (line.options.watch) {
    if (line.options.check) return UsageError(animparams::kNotWithWatch, "--check");
    if (line.options.orphans) return UsageError(animparams::kNotWithWatch, "--orphans");
    if (line.options.prune) return UsageError(animparams::kNotWithWatch, "--prune");
  } else if (pollGiven || delayGiven) {
    return UsageError(animparams::kNeedsWatch, pollGiven ? "--poll" : "--watch-delay");
  }
  if (help) {
    line.action = Action::kHelp;
  } else if (version) {
    line.action = Action::kVersion;
  }
  return line;
}

}  // namespace driver
