#include "driver/run.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "animparams/messages.h"
#include "driver/change_list.h"
#include "driver/checkout.h"
#include "driver/dry_run.h"
#include "driver/game_directory.h"
#include "driver/orphans.h"
#include "driver/shown_path.h"
#include "driver/work_ahead.h"
#include "platform/code_page.h"
#include "platform/command_line.h"
#include "platform/eight_bytes.h"
#include "platform/relative_path.h"

namespace driver {
namespace {

using animparams::AnimParamsFile;
using animparams::Console;
using platform::FileSystem;

const char* SourceDirectory(int type) { return animparams::TypeInfo(type).sourceDirectory; }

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

// What a scan leaves: the listing, which nameParts' views point into, and whether it held names.
struct Scanned {
  platform::NameList names;  // without nameParts: cut to the ids that the set took
  // With --orphans or --prune: the name part of each entry, of those left out too.
  std::vector<std::string_view> nameParts;
  bool listedAny = false;
  bool failed = false;  // the listing stopped on an error: the set took none of its names
};

// Hands every entry of the type's listing to the set; with keepNameParts, also keeps the name part
// of each entry (views into the listing).
Scanned Scan(int type, AnimParamsFile& set, platform::NameList listing, bool keepNameParts,
             Console& console) {
  Scanned scanned;
  scanned.names = std::move(listing);
  platform::NameList& found = scanned.names;
  if (found.Failed()) {
    // Some of the directory's names, or none: a file written from them would lose the others.
    console.SayError(animparams::kCannotListDirectory, SourceDirectory(type), found.Failure());
    scanned.failed = true;
    return scanned;
  }
  scanned.listedAny = !found.empty();
  if (!keepNameParts && std::none_of(found.begin(), found.end(), HasControlByte)) {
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
  if (keepNameParts) scanned.nameParts.reserve(found.size());
  for (std::string_view name : found) {
    const std::string_view animId = NamePart(name);
    // Also a name that is left out: the orphans' lookups take every name part.
    if (keepNameParts) scanned.nameParts.push_back(animId);
    if (HasControlByte(name)) {
      // Its message stands after the announcements of the names before it.
      set.AddAnims(ids);
      ids.clear();
      console.Say(animparams::kUnusableName, SourceDirectory(type));
      console.SayError(animparams::kUnusableNameIs, SourceDirectory(type), QuotedName(name, false));
      continue;
    }
    if (LeftOut(type, animId)) continue;
    ids.push_back(animId);
  }
  set.AddAnims(ids);
  return scanned;
}

// A directory as given, a character that the code page lacks shown as "?".
std::string Shown(std::string dir) {
  if (platform::LostCharacters(dir)) std::replace(dir.begin(), dir.end(), '\x1a', '?');
  return dir;
}

// Enters each directory in turn; false (with a message on standard error) at the first that fails.
bool EnterDirectories(const std::vector<std::string>& directories, FileSystem& disk,
                      Console& console) {
  for (const std::string& dir : directories) {
    if (platform::LostCharacters(dir)) {
      // Its nearest name in the code page would be another folder's.
      console.SayError(animparams::kNameOutsideCodePage, Shown(dir));
      return false;
    }
    // Held names, like the configured ones: "game\\sub" and "GAME/SUB" lead where they do on
    // Windows.
    const platform::EnterResult entered = disk.EnterDirectory(disk.ResolvePath(dir));
    switch (entered.status) {
      case platform::EnterStatus::kOk:
        continue;
      case platform::EnterStatus::kMissing:
        console.SayError(animparams::kNoSuchDirectory, dir);
        return false;
      case platform::EnterStatus::kNotDirectory:
        console.SayError(animparams::kNotADirectory, dir);
        return false;
      case platform::EnterStatus::kCannotEnter:
        console.SayError(animparams::kCannotEnterDirectory, dir, entered.reason);
        return false;
    }
  }
  return true;
}

// Without --allow-outside, the files a run may write: those that lie in the game directory (the
// working directory of the run) once links are followed, so that a tree that was checked out can
// rewrite no file of its user's elsewhere (a link to ../.bashrc, a configured absolute name).
class GameBoundary {
 public:
  // disk: the real disk, which tells final paths (a dry run's tells none).
  GameBoundary(FileSystem& realDisk, const PathNamer& shownNames)
      : disk(realDisk), namer(shownNames), game(realDisk.FinalPath(".")) {}

  // True when the file at path may be written; else says so.
  bool Admits(const std::string& path, Console& console) const {
    // A disk that tells no final path (one in memory) has no outside.
    if (game.empty()) return true;
    const std::string final = disk.FinalPath(path);
    // A name that leads nowhere is refused by the write itself, with the system's reason.
    if (final.empty()) return true;
    bool inside = false;
    platform::RelativePath(game, final, &inside);
    if (inside) return true;
    console.SayError(animparams::kOutsideTheGame, namer.ListName(path));
    return false;
  }

 private:
  FileSystem& disk;
  const PathNamer& namer;
  const std::string game;
};

// Writes a set's file as the run's mode has it: on the disk, or in a dry run's memory for its
// report; idle tells that it is the idle set, rendered (or null) holds the set's bytes rendered
// ahead. False when the write failed or would fail.
using SetWriter = std::function<bool(AnimParamsFile& set, bool idle, const std::string* rendered)>;

// What --orphans and --prune found in one type's set.
struct TypeOrphans {
  int type = 0;
  std::string fileName;    // the set's file
  bool hadBlocks = false;  // a set without blocks has nothing to look for
  Orphans found;
};

// The run over the nine types, stage by stage: the standard types' sets are prepared, scanned,
// looked through for orphans and written, then the idle type's. A write that fails does not stop
// the run, but the run then fails at its end.
class TypeRun {
 public:
  // boundary: null with --allow-outside.
  TypeRun(const RunContext& context, const GameBoundary* gameBoundary, SetWriter writer)
      : options(context.options),
        concurrency(context.concurrency),
        disk(context.disk),
        console(context.console),
        boundary(gameBoundary),
        write(std::move(writer)),
        keepNameParts(context.options.orphans || context.options.prune) {}

  // The exit status: 0, or -1 on failure.
  int Run() {
    // The directories are listed while the standard files are read and the sets scanned, a few
    // ahead; no set writes before the listings ahead are done.
    Listings listings(disk, concurrency);
    // The idle file is read ahead too: no standard file is the idle file (Init refuses that).
    AnimParamsFile idle(disk, console);
    SetJob<bool> idleRead(idle, concurrency,
                          [&idle](Console&) { return idle.Init(animparams::Idl); });
    StandardWrites written;
    if (!StandardTypes(listings, idleRead, &written)) return -1;
    listings.BeginIdle(written.inIdleDirectory);
    console.Say(animparams::kBetweenRuns);
    console.Say(animparams::kAddingIdleAnims);
    if (!IdleType(listings, idle, idleRead, written.configuration)) return -1;
    console.Say(animparams::kEnd);
    return writeFailed ? -1 : 0;
  }

  // With --orphans or --prune: the orphans of each type scanned, in type order, also when the run
  // stopped early.
  const std::vector<TypeOrphans>& Found() const { return orphans; }

 private:
  // What the standard writes may have changed for the idle type.
  struct StandardWrites {
    bool inIdleDirectory = false;  // a standard file may lie in the idle directory
    bool configuration = false;    // a standard file is the configuration
  };

  // What a standard type's scan left, besides its set.
  struct ScanOutcome {
    bool failed = false;  // see Scanned
    TypeOrphans orphans;  // with --orphans or --prune
  };

  // The scan of a standard type's listing into its set, saying its messages on sayOn, and its
  // orphans while the listing is at hand: a job that may run on a thread of its own.
  ScanOutcome ScanType(int type, AnimParamsFile& set, platform::NameList listing, Console& sayOn) {
    const Scanned scanned = Scan(type, set, std::move(listing), keepNameParts, sayOn);
    ScanOutcome outcome;
    outcome.failed = scanned.failed;
    if (keepNameParts) outcome.orphans = LookForOrphans(type, set, scanned);
    return outcome;
  }

  bool StandardTypes(Listings& listings, SetJob<bool>& idleRead, StandardWrites* written) {
    console.Say(animparams::kAddingStandardAnims);
    AnimParamsFile standard[animparams::kStandardTypeCount] = {
        {disk, console}, {disk, console}, {disk, console}, {disk, console},
        {disk, console}, {disk, console}, {disk, console}, {disk, console},
    };
    {
      std::unique_ptr<SetJob<bool>> reads[animparams::kStandardTypeCount];
      for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
        AnimParamsFile& set = standard[type - 1];
        reads[type - 1] = std::make_unique<SetJob<bool>>(
            set, concurrency, [&set, type](Console&) { return set.Init(type); });
      }
      for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
        if (!Prepared(reads[type - 1]->Take(console))) return false;
      }
    }
    {
      // Each scan begins as its listing comes, its names gone with it; in turn, each is done
      // before the next listing is taken.
      platform::NameList listed[animparams::kStandardTypeCount];
      std::unique_ptr<SetJob<ScanOutcome>> scans[animparams::kStandardTypeCount];
      for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
        AnimParamsFile& set = standard[type - 1];
        listed[type - 1] = listings.Take(type);
        scans[type - 1] = std::make_unique<SetJob<ScanOutcome>>(
            set, concurrency, [this, type, &set, &listed](Console& sayOn) {
              return ScanType(type, set, std::move(listed[type - 1]), sayOn);
            });
        if (concurrency != Concurrency::kThreads) TakeScan(type, *scans[type - 1]);
      }
      if (concurrency == Concurrency::kThreads) {
        for (int type = 1; type <= animparams::kStandardTypeCount; ++type)
          TakeScan(type, *scans[type - 1]);
      }
    }
    listings.BeforeWrites();
    idleRead.Wait();
    // Only work on the idle type done ahead can miss what the standard writes change.
    const bool idleAhead = concurrency == Concurrency::kThreads;
    const std::string idleDirectory =
        idleAhead ? disk.FinalPath(disk.ResolvePath(SourceDirectory(animparams::Idl))) : "";
    // Each set's bytes are rendered while the set before is written; --prune changes a set just
    // before its write.
    const bool renderAhead = concurrency == Concurrency::kThreads && !options.prune;
    std::unique_ptr<RenderAhead> next;
    if (renderAhead) next = std::make_unique<RenderAhead>(standard[0]);
    for (int type = 1; type <= animparams::kStandardTypeCount; ++type) {
      const std::string& name = standard[type - 1].OwnFileName();
      if (idleAhead) {
        written->inIdleDirectory = written->inIdleDirectory || LiesIn(idleDirectory, name);
        written->configuration =
            written->configuration || disk.SameFile(name, animparams::kConfigFileName);
      }
      const std::unique_ptr<RenderAhead> rendered = std::move(next);
      if (renderAhead && type < animparams::kStandardTypeCount)
        next = std::make_unique<RenderAhead>(standard[type]);
      Write(type, standard[type - 1], rendered.get());
    }
    return true;
  }

  void TakeScan(int type, SetJob<ScanOutcome>& scan) {
    ScanOutcome outcome = scan.Take(console);
    unlisted[type - 1] = outcome.failed;
    if (keepNameParts) orphans.push_back(std::move(outcome.orphans));
  }

  // configurationWritten: a standard write replaced the configuration that the idle set read.
  bool IdleType(Listings& listings, AnimParamsFile& idle, SetJob<bool>& idleRead,
                bool configurationWritten) {
    bool initialized;
    if (configurationWritten) {
      idleRead.Drop(console);
      initialized = idle.Init(animparams::Idl);
    } else {
      initialized = idleRead.Take(console);
    }
    if (!Prepared(initialized)) return false;
    {
      // Gone before the write, which needs memory for the file's text.
      const Scanned scanned =
          Scan(animparams::Idl, idle, listings.Take(animparams::Idl), keepNameParts, console);
      unlisted[animparams::Idl - 1] = scanned.failed;
      // Also when the run stops here: the report tells what became of the idle file's blocks.
      if (keepNameParts) orphans.push_back(LookForOrphans(animparams::Idl, idle, scanned));
      if (!scanned.listedAny) {
        console.SayError(animparams::kNoIdleAnims, SourceDirectory(animparams::Idl));
        return false;
      }
    }
    Write(animparams::Idl, idle);
    return true;
  }

  // Whether the file of the held name lies in directory (a final path), where its write shows in
  // the directory's listing; true when the disk cannot tell.
  bool LiesIn(const std::string& directory, const std::string& fileName) {
    const std::string file = disk.FinalPath(disk.ResolvePath(fileName));
    if (directory.empty() || file.empty()) return true;
    bool inside = false;
    platform::RelativePath(directory, file, &inside);
    return inside;
  }

  // initialized: what the set's Init gave.
  bool Prepared(bool initialized) {
    if (initialized) return true;
    console.Say(animparams::kInitError);
    return false;
  }

  // While the type's listing is at hand, with --orphans or --prune.
  TypeOrphans LookForOrphans(int type, const AnimParamsFile& set, const Scanned& scanned) {
    TypeOrphans looked;
    looked.type = type;
    looked.fileName = set.OwnFileName();
    // A directory that could not be listed to its end has been reported, and hides orphans.
    looked.hadBlocks = set.Size() > 0 && !scanned.failed;
    if (!scanned.failed && (!scanned.nameParts.empty() || disk.CanSearch(SourceDirectory(type)))) {
      looked.found = FindOrphans(set, scanned.nameParts, set.NewAnimLines());
    }
    return looked;
  }

  // --prune: leaves the set's untouched orphans out of its file, and says which went and stayed.
  void Prune(int type, AnimParamsFile& set) {
    TypeOrphans& looked = orphans[static_cast<size_t>(type - 1)];
    assert(looked.type == type);
    const Orphans& of = looked.found;
    if (!of.searched && looked.hadBlocks) {
      console.Say(animparams::kCannotLookForOrphans, set.OwnFileName(), SourceDirectory(type));
    }
    for (size_t i = 0; i < of.ids.size(); ++i) {
      console.Say(of.untouched[i] ? animparams::kPrunedOrphan : KeptMessage(of.keptFor[i]),
                  of.ids[i], set.OwnFileName());
    }
    if (!of.prunable.empty()) set.LeaveOut(std::move(looked.found.prunable));
  }

  // rendered: null, or the set's bytes rendered ahead.
  void Write(int type, AnimParamsFile& set, RenderAhead* rendered = nullptr) {
    if (unlisted[type - 1]) {
      writeFailed = true;
      return;
    }
    // Refused as a write that cannot be made, before --prune says what it would take out.
    if (boundary != nullptr && !boundary->Admits(disk.ResolvePath(set.OwnFileName()), console)) {
      writeFailed = true;
      return;
    }
    if (options.prune) Prune(type, set);
    const std::string bytes = rendered != nullptr ? rendered->Take() : std::string();
    if (!write(set, type == animparams::Idl, rendered != nullptr ? &bytes : nullptr))
      writeFailed = true;
  }

  const Options& options;
  const Concurrency concurrency;
  FileSystem& disk;
  Console& console;
  const GameBoundary* const boundary;
  const SetWriter write;
  const bool keepNameParts;
  std::vector<TypeOrphans> orphans;  // see Found
  // The types whose directory could not be listed to its end: neither searched nor written.
  bool unlisted[animparams::kSlotCount] = {};
  bool writeFailed = false;
};

// A real run writes each set's file on the disk; the messages so far reach the terminal before
// the file changes, so the order of output and files is that of an unbuffered run. With sameLeft
// (the disk, under --checkout) a file whose bytes would not change is left as it is: a checked-in
// file needs no checkout to stay.
SetWriter OnDisk(Console& console, FileSystem* sameLeft = nullptr) {
  return [&console, sameLeft](AnimParamsFile& set, bool, const std::string* rendered) {
    if (sameLeft != nullptr) {
      std::string old;
      if (sameLeft->ReadFileBytes(sameLeft->ResolvePath(set.OwnFileName()), &old) ==
              platform::ReadStatus::kOk &&
          (rendered != nullptr ? old == *rendered : old == set.RenderBytes()))
        return true;
    }
    console.Flush();
    return set.Write(rendered);
  };
}

// --checkout: the names, from the starting directory, of the files that the dry run would change
// and that passed its checks only by being read-only.
std::vector<std::string> NamesToCheckOut(DryRun& dryRun, const CheckedOutDisk& checkedOut,
                                         const PathNamer& namer) {
  std::vector<std::string> names;
  const std::vector<std::string>& readOnly = checkedOut.ReadOnly();
  for (const std::string& path : dryRun.ChangedPaths()) {
    if (std::find(readOnly.begin(), readOnly.end(), path) != readOnly.end())
      names.push_back(namer.ArgumentName(path));
  }
  return names;
}

// --checkout before a real run: a run that writes and says nothing finds the read-only files that
// would change, and the command gets them all at once. False when it failed: nothing is written.
bool CheckOut(const RunContext& context, const GameBoundary* boundary, const PathNamer& namer) {
  platform::StringOutput silent;
  Console unheard(silent, silent);
  CheckedOutDisk checkedOut(context.disk);
  DryRun dryRun(checkedOut);
  const RunContext dry{context.options, context.concurrency, dryRun.Disk(), unheard,
                       nullptr,         context.start};
  TypeRun(dry, boundary, [&dryRun](AnimParamsFile& set, bool idle, const std::string* rendered) {
    return dryRun.Write(set, idle, rendered);
  }).Run();
  const std::vector<std::string> names = NamesToCheckOut(dryRun, checkedOut, namer);
  return names.empty() || RunCheckout(context.options.checkout, names,
                                      context.start.empty() ? "." : context.start, context.console);
}

// --orphans: the dry run's report tells every orphan block found, and each set whose directory
// could not be searched. True when there is an orphan.
bool ReportOrphans(const std::vector<TypeOrphans>& found, DryRun& dryRun) {
  bool any = false;
  for (const TypeOrphans& looked : found) {
    if (!looked.found.searched && looked.hadBlocks) {
      dryRun.SayInReport(animparams::kCannotLookForOrphans, looked.fileName,
                         SourceDirectory(looked.type));
    }
    for (const std::string& id : looked.found.ids)
      dryRun.SayInReport(animparams::kOrphanBlock, id, looked.fileName);
    any = any || !looked.found.ids.empty();
  }
  return any;
}

// The three modes of a run, each chosen once by the options.
int RealRun(const RunContext& context, const GameBoundary* boundary) {
  FileSystem* sameLeft = context.options.checkout.empty() ? nullptr : &context.disk;
  return TypeRun(context, boundary, OnDisk(context.console, sameLeft)).Run();
}

// A real run that tells the files it changed: their names, one a line, to the context's data
// (--list), their number to changed.
int ListedRun(const RunContext& context, const GameBoundary* boundary, const PathNamer& namer,
              bool list, size_t* changed) {
  ChangeList changes(context.disk);
  FileSystem* sameLeft = context.options.checkout.empty() ? nullptr : &changes;
  const int status =
      TypeRun(context.On(changes), boundary, OnDisk(context.console, sameLeft)).Run();
  if (list) {
    for (const std::string& path : changes.Changed())
      context.data->Write(namer.ListName(path) + "\n");
  }
  if (changed != nullptr) *changed = changes.Changed().size();
  return status;
}

int DryRunTypes(const RunContext& context, const GameBoundary* boundary, const PathNamer& namer,
                size_t* changed) {
  const Options& options = context.options;
  Console& console = context.console;
  platform::Output* const data = context.data;
  // With --checkout the read-only files pass as the command would leave them, and are named.
  CheckedOutDisk checkedOut(context.disk);
  DryRun dryRun(options.checkout.empty() ? context.disk : checkedOut);
  TypeRun run(context.On(dryRun.Disk()), boundary,
              [&dryRun](AnimParamsFile& set, bool idle, const std::string* rendered) {
                return dryRun.Write(set, idle, rendered);
              });
  const int status = run.Run();
  if (!options.checkout.empty()) {
    for (const std::string& name : NamesToCheckOut(dryRun, checkedOut, namer))
      dryRun.SayInReport(animparams::kWouldCheckOut, name);
  }
  // Also after a failed run: the report tells the orphans of the types scanned, and lists the
  // files written before the failure.
  const bool orphaned = options.orphans && ReportOrphans(run.Found(), dryRun);
  // A file outside the starting directory has no name that patch takes: the diff leaves it out,
  // and says so.
  const auto diffName = [&](const std::string& path) {
    bool inside;
    std::string name = namer.Relative(path, &inside);
    if (inside) return name;
    console.SayError(animparams::kOutsideTheDiff, namer.ListName(path));
    return std::string();
  };
  const size_t changes =
      dryRun.Report(console, options.diff ? data : nullptr, options.list ? data : nullptr, diffName,
                    [&](const std::string& path) { return namer.ListName(path); });
  if (changed != nullptr) *changed = changes;
  if (status == 0 && options.check && (changes > 0 || orphaned)) return kExitWouldChange;
  return status;
}

// The directories that lead to one run's game: the -C ones, then its folder, if any.
std::vector<std::string> PathTo(const Options& options, const std::string* folder) {
  std::vector<std::string> path = options.directories;
  if (folder != nullptr) path.push_back(*folder);
  return path;
}

const std::string* OnlyFolder(const Options& options) {
  return options.folders.empty() ? nullptr : &options.folders.front();
}

// Of two runs' exit statuses, the one that tells more is wrong: a failure, then a bad directory,
// then a file that would change.
int Worse(int a, int b) {
  const auto rank = [](int status) {
    return status == 0 ? 0 : status == kExitWouldChange ? 1 : status == kExitUsage ? 2 : 3;
  };
  return rank(a) >= rank(b) ? a : b;
}

// One run where entered (the directories entered, in turn) led.
int RunIn(const RunContext& context, const std::vector<std::string>& entered, size_t* changed) {
  const Options& options = context.options;
  FileSystem& disk = context.disk;
  Console& console = context.console;
  const PathNamer namer(disk, context.start, entered);
  if (options.quiet) console.LeaveOutNotices();
  if (options.files && context.data != nullptr)
    return PrintFiles(disk, console, namer, *context.data);
  if (!IsGameDirectory(disk, console)) return -1;
  // The game directory is taken once, where the run works, before any file is read.
  const GameBoundary gameBoundary(disk, namer);
  const GameBoundary* boundary = options.allowOutside ? nullptr : &gameBoundary;
  if (options.dryRun) return DryRunTypes(context, boundary, namer, changed);
  if (!options.checkout.empty() && !CheckOut(context, boundary, namer)) return -1;
  const bool list = options.list && context.data != nullptr;
  if (list || changed != nullptr) return ListedRun(context, boundary, namer, list, changed);
  return RealRun(context, boundary);
}

}  // namespace

int Run(RunContext context) {
  const Options& options = context.options;
  if (options.folders.size() < 2) {
    if (!EnterOptionDirectories(&context)) return kExitUsage;
    return RunEntered(context);
  }
  // Several folders, as a drop of several game folders brings them: each a run of its own, from
  // the starting directory, so that one that fails leaves the others to run.
  FileSystem& disk = context.disk;
  Console& console = context.console;
  context.start = disk.FinalPath(".");
  int status = 0;
  for (const std::string& folder : options.folders) {
    console.SayError(animparams::kFolderHeading, Shown(folder));
    const std::vector<std::string> path = PathTo(options, &folder);
    const int run =
        EnterDirectories(path, disk, console) ? RunIn(context, path, nullptr) : kExitUsage;
    status = Worse(status, run);
    if (&folder == &options.folders.back()) break;
    console.Flush();
    const platform::EnterResult back = disk.EnterDirectory(context.start);
    if (back != platform::EnterStatus::kOk) {
      console.SayError(animparams::kCannotEnterDirectory, context.start, back.reason);
      return Worse(status, -1);
    }
  }
  return status;
}

bool EnterOptionDirectories(RunContext* context) {
  // Before the first -C.
  context->start = context->disk.FinalPath(".");
  return EnterDirectories(PathTo(context->options, OnlyFolder(context->options)), context->disk,
                          context->console);
}

int RunEntered(const RunContext& context, size_t* changed) {
  return RunIn(context, PathTo(context.options, OnlyFolder(context.options)), changed);
}

}  // namespace driver
