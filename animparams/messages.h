// Every text the tool prints, once. "%s" stands for the one text that Say puts in its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_types.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace animparams {

inline constexpr char kAddingStandardAnims[] = "Adding standard anims\n";
inline constexpr char kBetweenRuns[] = "\n\n";
inline constexpr char kAddingIdleAnims[] = "Adding idle anims\n";
inline constexpr char kEnd[] = "\nEnd.\n";
inline constexpr char kInitError[] = "Error during initialization\n";
inline constexpr char kUnusableName[] = "Skipping file with unusable name in <%s>\n";
// After it, on standard error: the name, quoted with C escapes.
inline constexpr char kUnusableNameIs[] = "AddAnims: %s: unusable name %s\n";
// On standard error: a source directory that is there but cannot be listed to its end, with the
// system's reason; and a run that ran out of memory.
inline constexpr char kCannotListDirectory[] = "AddAnims: cannot list directory '%s': %s\n";
inline constexpr char kOutOfMemory[] = "AddAnims: out of memory\n";

inline constexpr char kInvalidType[] = "Please use a valid anim type\n";
inline constexpr char kNotInitialized[] = "Not well initialized!\n";
inline constexpr char kAnimAdded[] = "AnimId <%s> \tadded.\n";

inline constexpr char kFileMissing[] =
    "AnimParams file does not exist!!! <%s>\nCreating a new one.\n";
inline constexpr char kFileUnreadable[] = "AnimParams file can not be read!!! <%s>\n";
inline constexpr char kCannotOpen[] = "Error during opening file <%s>!!!\nCheck out file please.";
inline constexpr char kCannotWrite[] = "Error during writing file <%s>!!!\nCheck out file please.";
inline constexpr char kFileChanged[] =
    "AnimParams file changed during the run!!! <%s>\nIt was not written; run the tool again.\n";
// The same under --watch, which runs again by itself.
inline constexpr char kFileChangedWatched[] =
    "AnimParams file changed during the run!!! <%s>\nIt was not written; the watch runs again "
    "once nothing changes.\n";

// After a message of a file that could not be read, opened or written: the system's reason, on
// standard error.
inline constexpr char kSystemReason[] = "AddAnims: %s: %s\n";
// On standard error: a temporary file that a replacement left beside its parameter file (the
// temporary file, then the reason, or the parameter file).
inline constexpr char kTemporaryFileLeft[] =
    "AddAnims: could not remove %s (%s): a copy the run no longer needs; you may delete it\n";
inline constexpr char kNewerSaveLeft[] =
    "AddAnims: %s holds a save of <%s> made during its replacement, newer than the file: do not "
    "delete it\n";
inline constexpr char kConfigUnreadable[] = "Configuration file can not be read!!! <%s>\n";
// On standard error, after the message of a parameter file or configuration file that holds git's
// conflict markers: the file's name, then the marker's line number.
inline constexpr char kUnresolvedConflict[] =
    "AddAnims: %s: unresolved merge conflict (line %s): resolve it, then run again\n";
// --merge: a block that both sides changed differently, or one changed and the other deleted;
// the block's id, then the file.
inline constexpr char kMergeConflict[] = "Merge conflict in block [%s] of <%s>\n";
inline constexpr char kSharedFile[] = "Two anim types share the file <%s> in <%s>\n";
// Without a configuration file: two default names that are one file.
inline constexpr char kSharedByLink[] =
    "Two anim types share one file: <%s> and <%s> are one file through a link\n";
// The reason for a parameter or configuration file in UTF-16, which the tool does not read.
// The reason for a configuration file that is a directory, where the disk gives none.
inline constexpr char kIsADirectory[] = "Is a directory";
inline constexpr char kWideText[] = "UTF-16 or UTF-32 text is not supported";

// A section header of the configuration file without its value line: the header without its line
// feed, then the configuration file.
inline constexpr char kMissingValue[] = "Set a valid filename for %s in <%s>\n";
// A configured name longer than the system's limit for a path, named by its header as above.
inline constexpr char kNameTooLong[] =
    "Set a shorter filename for %s in <%s>: the name is longer than this system allows for a "
    "path\n";

// The command line. Usage errors go to standard error, everything else to standard output.
inline constexpr char kUnknownOption[] = "AddAnims: unknown option '%s'\n";
inline constexpr char kInvalidShortOption[] = "AddAnims: invalid option -- '%s'\n";
inline constexpr char kMissingDirectoryValue[] = "AddAnims: option '%s' needs a directory\n";
inline constexpr char kNoArgumentAllowed[] = "AddAnims: option '%s' doesn't allow an argument\n";
inline constexpr char kAmbiguousOption[] =
    "AddAnims: option '%s' is ambiguous; possibilities: %s\n";
inline constexpr char kDiffWithList[] =
    "AddAnims: options '--diff' and '--list' do not go together\n";
inline constexpr char kUsageHint[] = "Try 'AddAnims --help' for more information.\n";
inline constexpr char kNoSuchDirectory[] = "AddAnims: no such directory '%s'\n";
inline constexpr char kNotADirectory[] = "AddAnims: not a directory '%s'\n";
inline constexpr char kCannotEnterDirectory[] = "AddAnims: cannot enter directory '%s': %s\n";
// A directory whose name holds a character that the code page lacks (Windows), shown with "?".
inline constexpr char kNameOutsideCodePage[] =
    "AddAnims: cannot enter directory '%s': its name holds a character that the code page lacks\n";
// On standard error before each run of several folders.
inline constexpr char kFolderHeading[] = "==> %s <==\n";
inline constexpr char kNoGameDirectory[] =
    "AddAnims: no anim directory here (looked for actors/...): is this the game's working "
    "directory? Nothing was written.\n";
inline constexpr char kNoIdleAnims[] = "AddAnims: no .anm file in <%s>\n";
inline constexpr char kOutsideTheDiff[] =
    "AddAnims: %s lies outside the starting directory: left out of the diff\n";
// A parameter file that lies outside the directory the run works in (links followed).
inline constexpr char kOutsideTheGame[] =
    "AddAnims: %s lies outside the game directory: not written (--allow-outside writes it)\n";
inline constexpr char kOutputWriteError[] = "AddAnims: write error on standard output: %s\n";
// The last line of a run whose console window closes with it (started from Explorer).
inline constexpr char kPressAnyKey[] = "Press any key to close this window.\n";
inline constexpr char kMissingCommandValue[] = "AddAnims: option '%s' needs a command\n";
inline constexpr char kMissingNumberValue[] = "AddAnims: option '%s' needs a number from %s\n";
inline constexpr char kNotWithWatch[] = "AddAnims: option '%s' cannot be used with --watch\n";
inline constexpr char kNeedsWatch[] = "AddAnims: option '%s' needs --watch\n";
inline constexpr char kWatchOneFolder[] = "AddAnims: --watch watches one folder\n";
// --checkout, on standard error: why the command failed (its exit status, the signal that ended
// it, the system's reason it could not start, or an unclosed quote), then the command. A dry run
// names each file it would check out.
inline constexpr char kCheckoutFailed[] = "AddAnims: checkout command failed (%s): %s\n";
inline constexpr char kExitStatusWord[] = "exit status ";
inline constexpr char kSignalWord[] = "signal ";
inline constexpr char kUnclosedQuote[] = "unclosed quote";
inline constexpr char kWouldCheckOut[] = "Would check out <%s>\n";
inline constexpr char kNotWithMerge[] = "AddAnims: option '%s' cannot be used with --merge\n";
inline constexpr char kMergeFiles[] =
    "AddAnims: option '--merge' needs the files BASE OURS THEIRS [PATH]\n";
// --watch: its own lines, on standard error.
// kWatching takes the count of source directories, kWatchFallback the reason and the seconds
// between two looks of the polling watch.
inline constexpr char kWatching[] =
    "Watching the %s source directories for new anims; press Ctrl+C to stop.\n";
inline constexpr char kWatchRun[] = "[%s] Run started\n";
inline constexpr char kWatchRunFailed[] = "[%s] The run failed; waiting for the next change\n";
// The end of a run that did not fail: how many parameter files it changed, or would change.
inline constexpr char kWatchRunDone[] = "[%s] Run done, files changed: %s\n";
inline constexpr char kWatchDryRunDone[] = "[%s] Run done, files that would change: %s\n";
inline constexpr char kWatchStoppedPending[] =
    "[%s] Stopped with a change not yet run; run the tool again to take it in\n";
// A directory that cannot be watched, with the system's reason; tried again every kRetryWatchMs.
inline constexpr char kWatchUnwatchable[] =
    "AddAnims: cannot watch directory '%s' (%s); trying again every 2 seconds\n";
inline constexpr char kWatchWatchableAgain[] = "AddAnims: watching directory '%s' again\n";
inline constexpr char kWatchGameRemoved[] =
    "AddAnims: the game directory was removed; the watch ends\n";
inline constexpr char kWatchFallback[] =
    "AddAnims: cannot watch for changes (%s); looking every %s seconds instead\n";
// The name and version, then the copyright and the licence, as GNU tools print them.
inline constexpr char kVersion[] =
    "%s %s\n"
    "Copyright (C) 2026 the AddAnims authors\n"
    "License MIT: <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
inline constexpr char kWouldChange[] = "Would change <%s>, new blocks: %s\n";
inline constexpr char kWouldOnlyReorder[] = "Would only reorder or lower-case ids in <%s>\n";
inline constexpr char kDryRunDone[] = "Dry run: no file was written.\n";
// Blocks whose anim is gone from their type's source directory: --orphans and --prune.
inline constexpr char kOrphanBlock[] = "Orphan block <%s> in <%s>\n";
inline constexpr char kCannotLookForOrphans[] =
    "Cannot look for orphans of <%s>: no directory <%s>\n";
inline constexpr char kKeptOrphan[] = "Kept orphan block <%s> in <%s>: it holds lines of its own\n";
inline constexpr char kKeptEmptyOrphan[] = "Kept orphan block <%s> in <%s>: it holds no lines\n";
inline constexpr char kKeptPartOrphan[] =
    "Kept orphan block <%s> in <%s>: it holds only part of a new anim's lines\n";
inline constexpr char kKeptReorderedOrphan[] =
    "Kept orphan block <%s> in <%s>: it holds a new anim's lines in another order\n";
inline constexpr char kPrunedOrphan[] = "Pruned orphan block <%s> from <%s>\n";

// --help: the options and exit statuses, the table of the anim types, how orphans are found. The
// options' own lines come from the driver (driver/usage.h puts them in).
namespace usage_text {

inline constexpr std::string_view kBeforeOptions =
    "Usage: AddAnims [options] [DIR...]\n"
    "\n"
    "Keeps the nine anim parameter files in step with the *.anm files under actors/:\n"
    "adds a block for every new animation, keeps the blocks sorted and free of\n"
    "duplicates, and writes each file back whole. AddAnims.cfg in the working\n"
    "directory may name other files. Each DIR (a folder dropped on AddAnims.exe\n"
    "comes so) is a run of its own, in turn, from where the -C options led.\n"
    "\n"
    "Options:\n";
// After the options' lines, which the driver's definition of the options gives.
inline constexpr std::string_view kAfterOptions =
    "\n"
    "Names in --diff, --list and --files are relative to where the tool was started,\n"
    "as the disk holds them (links followed); a file outside it is left out of the\n"
    "diff with a line on stderr, and listed with \"..\".\n"
    "\n"
    "Exit status:\n"
    "  0    the run went through (--check: every file is up to date)\n"
    "  1    --check: a parameter file would change (with --orphans: or a block is an\n"
    "       orphan); --merge: a conflict is left, between markers in its block\n"
    "  2    a bad option or directory; nothing was read or written\n"
    "  255  a parameter file could not be prepared or written (-n, --check: would not\n"
    "       be written), actors/sub_anim holds no .anm, no source directory is there,\n"
    "       or standard output failed where it carries a diff, a list or the help\n"
    "       (under --watch it ends the watch, as does removing the game directory);\n"
    "       a file holding git's conflict markers is never read\n"
    "With several DIRs: the worst of their runs' statuses (255, then 2, then 1).\n"
    "\n";
inline constexpr std::string_view kAfterTypes =
    "In the symmetry directories a name ending in \"s\" is skipped.\n"
    "\n"
    "A block is an orphan when no .anm file in its type's directory has its id as\n"
    "name, ignoring case (a_80_run.ANM names [A_80_RUN]; a_80_run.txt names none):\n"
    "after renaming a_80_run.anm to a_80_sprint.anm, --orphans lists [a_80_run] and\n"
    "--prune removes it, unless someone wrote lines of their own into it.\n";

// The table's columns: the type, its source directory as "actors/no_sym/a_80", its default file.
// Writes the usage text, with the lines of the options, to out when there is one; returns its size
// either way.
constexpr size_t Compose(std::string_view optionLines, char* out) {
  size_t size = 0;
  const auto put = [&](char c) {
    if (out != nullptr) out[size] = c;
    ++size;
  };
  const auto putText = [&](std::string_view text) {
    for (char c : text) put(c);
  };
  const auto padFrom = [&](size_t used, size_t width) {
    for (; used < width; ++used) put(' ');
  };
  constexpr size_t kTypeWidth = 6;
  size_t directoryWidth = 0;
  for (const AnimTypeInfo& row : kAnimTypes) {
    const size_t width = SourceBelowWork(row).size() + 2;
    if (width > directoryWidth) directoryWidth = width;
  }
  putText(kBeforeOptions);
  putText(optionLines);
  putText(kAfterOptions);
  putText("Type");
  padFrom(4, kTypeWidth);
  putText("Source directory");
  padFrom(16, directoryWidth);
  putText("Parameter file\n");
  for (const AnimTypeInfo& row : kAnimTypes) {
    put(static_cast<char>('0' + row.type));
    padFrom(1, kTypeWidth);
    const std::string_view directory = SourceBelowWork(row);
    for (char c : directory) put(c == '\\' ? '/' : c);
    padFrom(directory.size(), directoryWidth);
    putText(std::string_view(row.defaultFileName).substr(2));
    put('\n');
  }
  putText(kAfterTypes);
  return size;
}

}  // namespace usage_text

// The messages that a holding console kept to be said later, on another: what work done ahead of
// its turn said (a set read or scanned on another thread). Each is kept as it would be said, its
// text in one buffer, so that a scan's many notices cost their bytes and little more.
class HeldMessages {
 public:
  bool empty() const { return said.empty(); }

 private:
  friend class Console;
  struct Said {
    const char* format;  // one of the messages above
    size_t end;          // where its text ends in text
    bool error;          // SayError's, else Say's
  };
  std::string text;
  std::vector<Said> said;
};

// Says the tool's messages: Say on the run's standard output, SayError on its standard error (the
// command line's usage errors), after what Say holds back. Each "%s" of format is replaced, in
// turn, by the next text, byte for byte (a NUL byte in a text is written too).
class Console {
 public:
  Console(platform::Output& toOut, platform::Output& toErr) : out(&toOut), err(&toErr) {}
  // A console that says nothing yet: it keeps each message in *keepIn, in order, for SayHeld on
  // the console where its turn comes. Only Say and SayError may be called on it.
  explicit Console(HeldMessages* keepIn) : held(keepIn) {}
  void Say(std::string_view format, std::string_view first = {}, std::string_view second = {});
  void SayError(std::string_view format, std::string_view first = {}, std::string_view second = {});
  // Says what a holding console kept, as if it were said here now.
  void SayHeld(const HeldMessages& messages);
  // Hands on what Say holds back: before the disk changes, and at the end.
  void Flush() { out->Flush(); }
  // From now on Say leaves out all but the errors, the files a dry run would change and the
  // orphans it finds: the run's frame (kAddingStandardAnims ... kEnd, kDryRunDone), the notices
  // of added anims, new files and pruned blocks, and the idle file that would only be reordered.
  void LeaveOutNotices() { quiet = true; }
  // Tells that the two outputs end up in one place (a terminal, 2>&1): a line on standard error
  // then starts on a line of its own.
  void ShareOnePlace() { onePlace = true; }
  // Ends the last line of a quiet run's output, which may end without one (kCannotOpen).
  void EndLine();
  // From now on a file refused as changed during the run is said to get the watch's next run.
  void RunsAgainByItself() { again = true; }
  bool RunsAgain() const { return again; }

 private:
  // Keeps the message in held: Say's, or with error SayError's.
  void Hold(bool error, std::string_view format, std::string_view first, std::string_view second);
  // Say and SayError of a message put together from its format.
  void SayMade(const char* format, std::string_view message);
  void SayErrorMade(std::string_view message);
  // A line of the tool's own (a dry run's report, every line of a quiet run) starts on a line of
  // its own; the other messages keep their bytes, run on as they are.
  void StartLine(platform::Output& to);

  platform::Output* out = nullptr;
  platform::Output* err = nullptr;
  HeldMessages* held = nullptr;  // see the holding constructor
  bool quiet = false;
  bool onePlace = false;    // see ShareOnePlace
  bool atLineStart = true;  // the last byte said on out, or in one place, was a line feed
  bool again = false;       // see RunsAgainByItself
};

// Says on standard error why the disk's call on name failed, when the disk could tell.
inline void SayWhy(Console& console, std::string_view name, std::string_view reason) {
  if (!reason.empty()) console.SayError(kSystemReason, name, reason);
}

// Says on standard error which temporary file a replacement of name left, if any.
inline void SayLeftBehind(Console& console, const platform::LeftFile& left, std::string_view name) {
  if (left.path.empty()) return;
  if (left.newerSave) {
    console.SayError(kNewerSaveLeft, left.path, name);
  } else {
    console.SayError(kTemporaryFileLeft, left.path, left.reason);
  }
}

}  // namespace animparams
