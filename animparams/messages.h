// Every text the tool prints, once. "%s" stands for the one text that Say puts in its place.
#pragma once

#include <string_view>

#include "platform/output.h"

namespace animparams {

inline constexpr char kAddingStandardAnims[] = "Adding standard anims\n";
inline constexpr char kBetweenRuns[] = "\n\n";
inline constexpr char kAddingIdleAnims[] = "Adding idle anims\n";
inline constexpr char kEnd[] = "\nEnd.\n";
inline constexpr char kInitError[] = "Error during initialization\n";
inline constexpr char kUnusableName[] = "Skipping file with unusable name in <%s>\n";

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

inline constexpr char kConfigUnreadable[] = "Configuration file can not be read!!! <%s>\n";
inline constexpr char kSharedFile[] = "Two anim types share the file <%s> in <%s>\n";

// The section header lines of the configuration file and their messages, by file slot.
inline constexpr const char* kConfigHeaders[9] = {
    "[a_Anims.ini file]\n",  "[b_Anims.ini file]\n",  "[c_Anims.ini file]\n",
    "[d_Anims.ini file]\n",  "[as_Anims.ini file]\n", "[bs_Anims.ini file]\n",
    "[cs_Anims.ini file]\n", "[ds_Anims.ini file]\n", "[IdlAnims.ini file]\n",
};
inline constexpr const char* kMissingValue[9] = {
    "Set a valid filename for [a_Anims.ini file] in <%s>\n",
    "Set a valid filename for [b_Anims.ini file] in <%s>\n",
    "Set a valid filename for [c_Anims.ini file] in <%s>\n",
    "Set a valid filename for [d_Anims.ini file] in <%s>\n",
    "Set a valid filename for [as_Anims.ini file] in <%s>\n",
    "Set a valid filename for [bs_Anims.ini file] in <%s>\n",
    "Set a valid filename for [cs_Anims.ini file] in <%s>\n",
    "Set a valid filename for [ds_Anims.ini file] in <%s>\n",
    "Set a valid filename for [IdlAnims.ini file] in <%s>\n",
};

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
inline constexpr char kCannotEnterDirectory[] = "AddAnims: cannot enter directory '%s'\n";
inline constexpr char kOutputWriteError[] = "AddAnims: write error on standard output: %s\n";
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
inline constexpr char kPrunedOrphan[] = "Pruned orphan block <%s> from <%s>\n";
inline constexpr char kUsage[] =
    "Usage: AddAnims [options]\n"
    "\n"
    "Keeps the nine anim parameter files in step with the *.anm files under actors/: adds a\n"
    "block for every new animation, keeps the blocks sorted and free of duplicates, and writes\n"
    "each file back whole. AddAnims.cfg in the working directory may name other files.\n"
    "\n"
    "Options:\n"
    "  -n, --dry-run          do all but write; list the files that would change\n"
    "      --check            like --dry-run; exit 1 when a file would change (not for an\n"
    "                         idle file that would only be reordered or lower-cased)\n"
    "      --diff             like --dry-run; print a unified diff of every file that\n"
    "                         would change, for patch; messages to stderr\n"
    "  -l, --list             print only the names of the files changed (with -n or\n"
    "                         --check: that would change); messages to stderr\n"
    "  -q, --quiet            leave out the added-anim and new-file notices\n"
    "      --orphans          like --dry-run; also list the blocks whose .anm is gone\n"
    "                         (with --check: exit 1 when there is one)\n"
    "      --prune            also remove the blocks whose .anm is gone and that hold only\n"
    "                         the lines of a new anim; list the others (with -n, --diff:\n"
    "                         only show it)\n"
    "  -C, --directory DIR    work in DIR as if started there\n"
    "  -h, --help             print this help and exit\n"
    "      --version          print the name and version and exit\n"
    "      --                 end of options\n"
    "\n"
    "Exit status:\n"
    "  0    the run went through (--check: every file is up to date)\n"
    "  1    --check: a parameter file would change (with --orphans: or a block is an\n"
    "       orphan)\n"
    "  2    a bad option or directory; nothing was read or written\n"
    "  255  a parameter file could not be prepared or written (-n, --check: would not be\n"
    "       written), or actors/sub_anim holds no .anm\n"
    "\n"
    "Type  Source directory         Parameter file\n"
    "1     actors/no_sym/a_80       a_Anims.ini\n"
    "2     actors/no_sym/b_50       b_Anims.ini\n"
    "3     actors/no_sym/c_lie      c_Anims.ini\n"
    "4     actors/no_sym/d_stand    d_Anims.ini\n"
    "5     actors/symmetry/a_80     as_Anims.ini\n"
    "6     actors/symmetry/b_50     bs_Anims.ini\n"
    "7     actors/symmetry/c_lie    cs_Anims.ini\n"
    "8     actors/symmetry/d_stand  ds_Anims.ini\n"
    "9     actors/sub_anim          IdlAnims.ini\n"
    "In the symmetry directories a name ending in \"s\" is skipped.\n"
    "\n"
    "A block is an orphan when no file of its type's directory has its id as name (ignoring\n"
    "case and the .anm): after renaming a_80_run.anm to a_80_sprint.anm, --orphans lists\n"
    "[a_80_run] and --prune removes it, unless someone wrote lines of their own into it.\n";

// Says the tool's messages: Say on the run's standard output, SayError on its standard error (the
// command line's usage errors), after what Say holds back. Each "%s" of format is replaced, in
// turn, by the next text, byte for byte (a NUL byte in a text is written too).
class Console {
 public:
  Console(platform::Output& toOut, platform::Output& toErr) : out(toOut), err(toErr) {}
  void Say(std::string_view format, std::string_view first = {}, std::string_view second = {});
  void SayError(std::string_view format, std::string_view first = {}, std::string_view second = {});
  // Hands on what Say holds back: before the disk changes, and at the end.
  void Flush() { out.Flush(); }
  // From now on Say leaves out all but the errors, the files a dry run would change and the
  // orphans it finds: the run's frame (kAddingStandardAnims ... kEnd, kDryRunDone), the notices
  // of added anims, new files and pruned blocks, and the idle file that would only be reordered.
  void LeaveOutNotices() { quiet = true; }

 private:
  platform::Output& out;
  platform::Output& err;
  bool quiet = false;
};

}  // namespace animparams
