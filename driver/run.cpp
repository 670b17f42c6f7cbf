#include "driver/run.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "animparams/messages.h"
#include "driver/change_list.h"
#include "driver/dry_run.h"
#include "driver/game_directory.h"
#include "driver/orphans.h"
#include "driver/shown_path.h"
#include "platform/background.h"
#include "platform/code_page.h"
#include "platform/eight_bytes.h"

namespace driver {
namespace {

using animparams::AnimParamsFile;
using animparams::Console;
using platform::FileSystem;

constexpr int kStandardTypes = 8;

// How many standard listings exist at once: the one being scanned and those ahead of it. Each
// holds its directory's names until its scan is done; four keep the scans from waiting on the
// disk (a spread tree of a million anims: 0.65 s with four or eight, 0.8 s with two, 1.35 s with
// one at a time), and peak memory grows by a listing's bytes for each one more.
constexpr int kListingsHeld = 4;

const char* SourcePattern(int type) { return animparams::TypeInfo(type).sourcePattern; }

// The part of name before its last ".", or the whole name when it has none.
std::string_view NamePart(std::string_view name) {
  const size_t dot = platform::FindLastOf(name, ".");
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The symmetry directories skip these; the second byte of a two-byte character is no "s".
bool EndsInS(std::string_view animId) {
  return !animId.empty() && (animId.back() == 's' || animId.back() == 'S') &&
         !platform::IsTrailByte(animId, animId.size() - 1);
}

// The symmetric types leave out the ids that end in "s".
bool LeftOut(int type, std::string_view animId) {
  return animparams::IsSymmetric(type) && EndsInS(animId);
}

// A control byte would break the line format of the parameter file.
bool HasControlByte(std::string_view name) {
  // Eight bytes at a time: every name of a large tree passes here, and names run to 200 bytes.
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    const uint64_t bytes = platform::LoadEight(name.data() + i);
    if ((platform::BytesIn(bytes, 0x01, 0x1f) | platform::BytesIn(bytes, 0x7f, 0x7f)) != 0)
      return true;
  }
  for (char c : name.substr(i)) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 0x01 && b <= 0x1f) || b == 0x7f) return true;
  }
  return false;
}

std::string_view PatternDirectory(std::string_view pattern) {
  return pattern.substr(0, pattern.rfind('\\'));
}

// The entries of a type's source directory, listed on a thread of their own while the run goes
// on. Nothing may write into the directory while it is listed: the listing shows it as the run
// would have seen it when it took the listing.
using Listing = platform::Background<platform::NameList>;

std::unique_ptr<Listing> StartListing(int type, FileSystem& disk) {
  const char* pattern = SourcePattern(type);
  return std::make_unique<Listing>([&disk, pattern] { return disk.FindEntries(pattern); });
}

// What a scan leaves: the listing, which nameParts' views point into, and whether it held names.
struct Scanned {
  platform::NameList names;  // without nameParts: cut to the ids that the set took
  bool listedAny = false;
};

// Hands every entry of the type's listing to the set. With nameParts, also the name part of each
// entry, of those it leaves out too (views into the listing).
Scanned Scan(int type, AnimParamsFile& set, Listing& listing, Console& console,
             std::vector<std::string_view>* nameParts = nullptr) {
  const char* pattern = SourcePattern(type);
  Scanned scanned;
  scanned.names = listing.Take();
  platform::NameList& found = scanned.names;
  scanned.listedAny = !found.empty();
  if (nameParts == nullptr && std::none_of(found.begin(), found.end(), HasControlByte)) {
    // Most runs: the listing itself, cut to the ids, goes to the set, so that a large directory
    // costs no second list of views.
    found.Cut([&](std::string_view name) {
      const std::string_view animId = NamePart(name);
      return LeftOut(type, animId) ? std::string_view::npos : animId.size();
    });
    set.AddAnims(found);
    return scanned;
  }
  std::vector<std::string_view> ids;
  ids.reserve(found.size());
  if (nameParts != nullptr) nameParts->reserve(found.size());
  for (std::string_view name : found) {
    const std::string_view animId = NamePart(name);
    // Also a name that is left out: the orphans' lookups take every name part.
    if (nameParts != nullptr) nameParts->push_back(animId);
    if (HasControlByte(name)) {
      // Its message stands after the announcements of the names before it.
      set.AddAnims(ids);
      ids.clear();
      console.Say(animparams::kUnusableName, PatternDirectory(pattern));
      continue;
    }
    if (LeftOut(type, animId)) continue;
    ids.push_back(animId);
  }
  set.AddAnims(ids);
  return scanned;
}

// Enters each directory in turn; false (with a message on standard error) at the first that fails.
bool EnterDirectories(const std::vector<std::string>& directories, FileSystem& disk,
                      Console& console) {
  for (const std::string& dir : directories) {
    // Held names, like the configured ones: "game\\sub" and "GAME/SUB" lead where they do on
    // Windows.
    switch (disk.EnterDirectory(disk.ResolvePath(dir))) {
      case platform::EnterStatus::kOk:
        continue;
      case platform::EnterStatus::kMissing:
        console.SayError(animparams::kNoSuchDirectory, dir);
        return false;
      case platform::EnterStatus::kNotDirectory:
        console.SayError(animparams::kNotADirectory, dir);
        return false;
      case platform::EnterStatus::kCannotEnter:
        console.SayError(animparams::kCannotEnterDirectory, dir);
        return false;
    }
  }
  return true;
}

// The run over the nine types; a dry run writes every set through itself. A write that fails
// does not stop the run, but the run then fails at its end. *orphaned tells whether --orphans
// found an orphan block.
int RunTypes(const Options& options, FileSystem& disk, Console& console, DryRun* dryRun,
             bool* orphaned) {
  // Found after each type's scan, while its listing is at hand; pruned at its write.
  Orphans orphans[animparams::kSlotCount];
  const auto lookForOrphans = [&](int type, const AnimParamsFile& set,
                                  const std::vector<std::string_view>& names) {
    if (!options.orphans && !options.prune) return;
    const std::string_view pattern = SourcePattern(type);
    Orphans& of = orphans[type - 1];
    if (!names.empty() || disk.CanSearch(std::string(PatternDirectory(pattern)))) {
      of = FindOrphans(set, names, set.NewAnimLines());
    }
    if (!options.orphans || dryRun == nullptr) return;
    // A set without blocks has nothing to look for.
    if (!of.searched && set.Size() > 0) {
      dryRun->SayInReport(animparams::kCannotLookForOrphans, set.OwnFileName(),
                          std::string(PatternDirectory(pattern)));
    }
    for (const std::string& id : of.ids)
      dryRun->SayInReport(animparams::kOrphanBlock, id, set.OwnFileName());
    *orphaned = *orphaned || !of.ids.empty();
  };
  const auto prune = [&](int type, AnimParamsFile& set) {
    if (!options.prune) return;
    Orphans& of = orphans[type - 1];
    if (!of.searched && set.Size() > 0) {
      console.Say(animparams::kCannotLookForOrphans, set.OwnFileName(),
                  PatternDirectory(SourcePattern(type)));
    }
    for (size_t i = 0; i < of.ids.size(); ++i) {
      if (of.untouched[i]) {
        console.Say(animparams::kPrunedOrphan, of.ids[i], set.OwnFileName());
      } else {
        console.Say(KeptMessage(of.keptFor[i]), of.ids[i], set.OwnFileName());
      }
    }
    if (!of.prunable.empty()) set.LeaveOut(std::move(of.prunable));
  };

  bool writeFailed = false;
  const auto write = [&](int type, AnimParamsFile& set) {
    prune(type, set);
    const bool idle = animparams::IsIdle(type);
    bool written;
    if (dryRun != nullptr) {
      written = dryRun->Write(set, idle);
    } else {
      // The messages so far reach the terminal before the file changes, as they did unbuffered.
      console.Flush();
      written = set.Write();
    }
    writeFailed = writeFailed || !written;
  };
  // The directories are listed while the files are read and the sets scanned, a few ahead; no set
  // writes before the last standard listing is taken.
  std::unique_ptr<Listing> listings[kStandardTypes];
  for (int type = 1; type <= kListingsHeld; ++type) listings[type - 1] = StartListing(type, disk);
  console.Say(animparams::kAddingStandardAnims);
  AnimParamsFile standard[kStandardTypes] = {
      {disk, console}, {disk, console}, {disk, console}, {disk, console},
      {disk, console}, {disk, console}, {disk, console}, {disk, console},
  };
  for (int type = 1; type <= kStandardTypes; ++type) {
    if (!standard[type - 1].Init(type)) {
      console.Say(animparams::kInitError);
      return -1;
    }
  }
  // The Inits told where each standard set writes. A parameter file may lie in actors/sub_anim,
  // and a dry run's listing shows the files that the standard writes left: the idle directory is
  // listed now, beside the scans and the writes, only where none of those writes can touch it.
  const std::string idleDirectory(PatternDirectory(SourcePattern(animparams::Idl)));
  const bool idleUntouched =
      std::all_of(std::begin(standard), std::end(standard), [&](const AnimParamsFile& set) {
        return disk.WriteLeavesDirectory(disk.ResolvePath(set.OwnFileName()), idleDirectory);
      });
  std::unique_ptr<Listing> idleListing;
  if (idleUntouched) idleListing = StartListing(animparams::Idl, disk);
  const bool keepNameParts = options.orphans || options.prune;
  for (int type = 1; type <= kStandardTypes; ++type) {
    {
      std::vector<std::string_view> names;
      const Scanned found = Scan(type, standard[type - 1], *listings[type - 1], console,
                                 keepNameParts ? &names : nullptr);
      lookForOrphans(type, standard[type - 1], names);
    }
    // Its names are gone: the next listing may begin.
    const int next = type + kListingsHeld;
    if (next <= kStandardTypes) listings[next - 1] = StartListing(next, disk);
  }
  for (int type = 1; type <= kStandardTypes; ++type) write(type, standard[type - 1]);

  if (!idleListing) idleListing = StartListing(animparams::Idl, disk);
  console.Say(animparams::kBetweenRuns);
  console.Say(animparams::kAddingIdleAnims);
  AnimParamsFile idle(disk, console);
  if (!idle.Init(animparams::Idl)) {
    console.Say(animparams::kInitError);
    return -1;
  }
  bool found;
  {
    // Gone before the write, which needs memory for the file's text.
    std::vector<std::string_view> names;
    const Scanned listing =
        Scan(animparams::Idl, idle, *idleListing, console, keepNameParts ? &names : nullptr);
    // Also when the run stops here: the report tells what became of the idle file's blocks.
    lookForOrphans(animparams::Idl, idle, names);
    found = listing.listedAny;
  }
  if (!found) {
    console.SayError(animparams::kNoIdleAnims, PatternDirectory(SourcePattern(animparams::Idl)));
    return -1;
  }
  write(animparams::Idl, idle);
  console.Say(animparams::kEnd);
  return writeFailed ? -1 : 0;
}

}  // namespace

int Run(const Options& options, FileSystem& disk, Console& console, platform::Output* data) {
  // Where the names of --diff, --list and --files start from.
  const PathNamer namer(disk, disk.FinalPath("."), options.directories);
  if (!EnterDirectories(options.directories, disk, console)) return kExitUsage;
  if (options.quiet) console.LeaveOutNotices();
  if (options.files && data != nullptr) return PrintFiles(disk, console, namer, *data);
  if (!IsGameDirectory(disk, console)) return -1;
  platform::Output* list = options.list ? data : nullptr;
  bool orphaned = false;
  if (!options.dryRun) {
    if (list == nullptr) return RunTypes(options, disk, console, nullptr, &orphaned);
    ChangeList changes(disk);
    const int status = RunTypes(options, changes, console, nullptr, &orphaned);
    for (const std::string& path : changes.Changed()) list->Write(namer.ListName(path) + "\n");
    return status;
  }
  DryRun dryRun(disk);
  const int status = RunTypes(options, dryRun.Disk(), console, &dryRun, &orphaned);
  // Also after a failed run: the files written before the failure are listed. A file outside the
  // starting directory has no name that patch takes: the diff leaves it out, and says so.
  const auto diffName = [&](const std::string& path) {
    bool inside;
    std::string name = namer.Relative(path, &inside);
    if (inside) return name;
    console.SayError(animparams::kOutsideTheDiff, namer.ListName(path));
    return std::string();
  };
  const bool changes = dryRun.Report(console, options.diff ? data : nullptr, list, diffName,
                                     [&](const std::string& path) { return namer.ListName(path); });
  if (status == 0 && options.check && (changes || orphaned)) return kExitWouldChange;
  return status;
}

}  // namespace driver
