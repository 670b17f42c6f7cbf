// The command line: a few options, and directories.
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
  bool quiet = false;   // say only errors and what would change
  bool files = false;   // print the files and directories the run would use, and stop
  // Write a parameter file that lies outside the game directory (links followed).
  bool allowOutside = false;

  // Orphans: blocks that no entry of their type's source directory names.
  bool orphans = false;  // a dry run that also lists them
  bool prune = false;    // removes those that hold only the lines of a new anim
  // --watch: a run, then one after each change, until stopped.
  bool watch = false;
  int watchDelayMs = 500;  // the quiet time after a change before the run
  int pollSeconds = 0;     // look every this many seconds; 0: the system's notifications
  // --checkout CMD (or ADDANIMS_CHECKOUT): run before read-only files that would change are
  // replaced, with their names appended; empty for none.
  std::string checkout;
  bool checkoutGiven = false;  // on the command line, which wins over the environment
  // --merge BASE OURS THEIRS [PATH]: a three-way merge of one parameter file instead of a run.
  bool merge = false;
  std::vector<std::string> mergeFiles;
  // -C: entered in turn before the run, each relative to the one before, wherever they stand.
  std::vector<std::string> directories;
  // The other arguments (a folder dropped on the program): each a run of its own, in turn, each
  // from where the -C directories led.
  std::vector<std::string> folders;
};

// True when standard output carries the run's product (a diff, a list), and the messages go to
// standard error.
inline bool WritesData(const Options& options) {
  return options.diff || options.list || options.files;
}

enum class Action { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kRun;
  Options options;
  // With kUsageError: the message, its "%s" standing for the argument (and the second for
  // errorSecond).
  const char* error = nullptr;
  std::string errorArgument;
  std::string errorSecond;
};

// Reads the arguments after the program name as GNU tools do (getopt_long): options combine in
// any order, short ones also in one argument ("-nq", "-nC dir", "-nCdir"), a long one may be
// abbreviated while that names one option ("--dry"), and "--" ends them. Every other argument is
// a folder, a run of its own (see Options). An unknown or ambiguous option, a value given to
// an option that takes none, a -C without its directory, a number outside its range (the
// definition's), --diff with --list, --watch with --check, --orphans, --prune or --files or with
// more than one folder, --poll or --watch-delay without --watch, and --merge without three or four
// files or with an option of a run, are usage errors.
// An error anywhere wins over help, and help over the version.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace driver
