#include "driver/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "animparams/messages.h"
#include "driver/option_table.h"

namespace driver {
namespace {

// The table, the values and the ranges of driver/option_definitions.txt.
using namespace option_table;

CommandLine UsageError(const char* message, std::string_view argument) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.error = message;
  line.errorArgument = std::string(argument);
  return line;
}

const Range& RangeOf(int id) {
  for (const Range& range : kRanges) {
    if (range.id == id) return range;
  }
  return kRanges[0];
}

// The value of a numeric option: a whole number in its range.
bool TakeNumber(std::string_view value, const Range& range, int* number) {
  if (value.empty() || value.size() > 9) return false;
  int taken = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    taken = taken * 10 + (c - '0');
  }
  if (taken < range.minimum || taken > range.maximum) return false;
  *number = taken;
  return true;
}

CommandLine NumberError(int id, std::string_view name) {
  CommandLine line = UsageError(animparams::kMissingNumberValue, name);
  line.errorSecond = RangeOf(id).text;
  return line;
}

const option* OptionOf(int value) {
  for (const option* o = kLongOptions; o->name != nullptr; ++o) {
    if (o->val == value) return o;
  }
  return nullptr;
}

// The error of the long option in arg ("--name" or "--name=value") that getopt_long refused
// without naming it: unknown, or the abbreviation of more than one.
CommandLine LongOptionError(std::string_view arg) {
  std::string_view name = arg.substr(2);
  name = name.substr(0, name.find('='));
  std::string possibilities;
  int matches = 0;
  for (const option* o = kLongOptions; o->name != nullptr; ++o) {
    if (std::string_view(o->name).substr(0, name.size()) != name) continue;
    if (std::string_view(o->name) == name) return UsageError(animparams::kUnknownOption, arg);
    possibilities += std::string(" '--") + o->name + "'";
    ++matches;
  }
  if (matches < 2) return UsageError(animparams::kUnknownOption, arg);
  CommandLine line =
      UsageError(animparams::kAmbiguousOption, std::string(arg.substr(0, 2 + name.size())));
  line.errorSecond = possibilities.substr(1);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  // getopt_long may move the arguments about; it gets copies.
  std::vector<std::string> copies(argv, argv + argc);
  std::vector<char*> args;
  for (std::string& copy : copies) args.push_back(copy.data());
  args.push_back(nullptr);
  CommandLine line;
  Options& options = line.options;
  bool help = false;
  bool version = false;
  bool pollGiven = false;
  bool delayGiven = false;
  bool directoryGiven = false;
  opterr = 0;  // the messages are ours, the same on every system
  optind = 0;  // a parse of its own, from the first argument
  for (;;) {
    const int c = getopt_long(argc, args.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    // The argument that getopt_long has just finished with, for the errors.
    const std::string_view last = optind > 0 && optind <= argc ? args[optind - 1] : "";
    const bool wasLong = last.substr(0, 2) == "--";
    switch (c) {
      case 1:  // a game folder dropped on the program comes so
        options.folders.emplace_back(optarg);
        break;
      case kDirectory:
        directoryGiven = directoryGiven || c == kDirectory;
        options.directories.emplace_back(optarg);
        break;
      case kDryRun:
        options.dryRun = true;
        break;
      case kCheck:
        options.dryRun = true;
        options.check = true;
        break;
      case kDiff:
        options.dryRun = true;
        options.diff = true;
        break;
      case kOrphans:
        options.dryRun = true;
        options.orphans = true;
        break;
      case kPrune:
        options.prune = true;
        break;
      case kList:
        options.list = true;
        break;
      case kQuiet:
        options.quiet = true;
        break;
      case kFiles:
        options.files = true;
        break;
      case kWatch:
        options.watch = true;
        break;
      case kMerge:
        options.merge = true;
        break;
      case kCheckout:
        options.checkout = optarg;
        options.checkoutGiven = true;
        break;
      case kAllowOutside:
        options.allowOutside = true;
        break;
      case kWatchDelay:
      case kPoll: {
        const bool poll = c == kPoll;
        if (!TakeNumber(optarg, RangeOf(c), poll ? &options.pollSeconds : &options.watchDelayMs))
          return NumberError(c, poll ? "--poll" : "--watch-delay");
        (poll ? pollGiven : delayGiven) = true;
        break;
      }
      case kHelp:
        help = true;
        break;
      case kVersion:
        version = true;
        break;
      default: {
        // ':' or '?', which glibc and MinGW give to different errors: told apart here by the
        // option refused. An option that takes no value can only have been given one.
        const option* refused = OptionOf(optopt);
        if (refused != nullptr && refused->has_arg == no_argument && wasLong)
          return UsageError(animparams::kNoArgumentAllowed, std::string("--") + refused->name);
        if (refused != nullptr && refused->val == kDirectory)
          return UsageError(animparams::kMissingDirectoryValue, wasLong ? "--directory" : "-C");
        if (refused != nullptr && refused->val == kCheckout)
          return UsageError(animparams::kMissingCommandValue, "--checkout");
        if (refused != nullptr && (refused->val == kWatchDelay || refused->val == kPoll))
          return NumberError(refused->val, std::string("--") + refused->name);
        if (optopt != 0)
          return UsageError(animparams::kInvalidShortOption,
                            std::string(1, static_cast<char>(optopt)));
        return LongOptionError(last);
      }
    }
  }
  // After "--" every argument is a folder.
  for (int i = optind; i < argc; ++i) options.folders.emplace_back(args[i]);
  if (options.merge) {
    // A merge's files are its arguments; what a run would do with them has no meaning here.
    const std::pair<bool, const char*> runOptions[] = {
        {directoryGiven, "--directory"}, {options.check, "--check"},
        {options.diff, "--diff"},        {options.orphans, "--orphans"},
        {options.dryRun, "--dry-run"},   {options.prune, "--prune"},
        {options.list, "--list"},        {options.files, "--files"},
        {options.watch, "--watch"},      {pollGiven || delayGiven, "--poll"},
    };
    for (const auto& [given, name] : runOptions) {
      if (given) return UsageError(animparams::kNotWithMerge, name);
    }
    if (options.folders.size() < 3 || options.folders.size() > 4)
      return UsageError(animparams::kMergeFiles, "");
    options.mergeFiles.swap(options.folders);
  }
  if (options.diff && options.list) return UsageError(animparams::kDiffWithList, "");
  if (options.watch) {
    // A check has one answer, and an anim moved away for a moment must not lose its block.
    if (options.check) return UsageError(animparams::kNotWithWatch, "--check");
    if (options.orphans) return UsageError(animparams::kNotWithWatch, "--orphans");
    if (options.prune) return UsageError(animparams::kNotWithWatch, "--prune");
    // --files prints and exits: a table after every change says nothing new.
    if (options.files) return UsageError(animparams::kNotWithWatch, "--files");
    if (options.folders.size() > 1) return UsageError(animparams::kWatchOneFolder, "");
  } else {
    if (pollGiven) return UsageError(animparams::kNeedsWatch, "--poll");
    if (delayGiven) return UsageError(animparams::kNeedsWatch, "--watch-delay");
  }
  if (help) {
    line.action = Action::kHelp;
  } else if (version) {
    line.action = Action::kVersion;
  }
  return line;
}

}  // namespace driver
