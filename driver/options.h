// The command line: a few options, no operands.
#pragma once

#include <string>
#include <vector>

namespace driver {

// What the run needs to know of the command line.
struct Options {
  bool dryRun = false;  // read and report everything, write nothing
  bool check = false;   // a dry run whose exit status tells whether a file would change
  bool diff = false;    // a dry run that prints a unified diff of every file it would change
  bool list = false;    // print the names of the files changed (or that would change)
  bool quiet = false;   // leave out the notices of added anims and of new files

  // Orphans: blocks that no entry of their type's source directory names.
  bool orphans = false;  // a dry run that also lists them
  bool prune = false;    // removes those that hold only the lines of a new anim
  // --watch: a run, then one after each change, until stopped.
  bool watch = false;
  int watchDelayMs = 500;  // the quiet time after a change before the run
  int pollSeconds = 0;     // look every this many seconds; 0: the system's notifications
  // Entered in turn before the run, each relative to the one before.
  std::vector<std::string> directories;
};

enum class Action { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kRun;
  Options options;
  // With kUsageError: the message, its "%s" standing for the argument.
  const char* error = nullptr;
  std::string errorArgument;
};

// Reads the arguments after the program name. Options combine in any order and "--" ends them;
// short ones also in one argument ("-nq", "-nC dir", "-nCdir"). Any other argument, or an option
// that lacks its value, is a usage error. An error anywhere wins over help, and help over the
// version.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace driver
