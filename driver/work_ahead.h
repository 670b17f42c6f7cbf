// The work that a run does ahead of its turn, on threads: the only place where the run uses more
// than one thread. This is the concurrency contract; doc/design.md points here.
//
// What runs where: with Concurrency::kThreads the standard types' listings (FindEntries of their
// patterns) run on threads of their own, at most kHeld at once and in type order, from the
// moment the Listings exist, and the idle type's from BeginIdle on; and each set handed to an
// InitAhead reads its configuration and its file (AnimParamsFile::Init) on a thread of its own,
// its messages held until Take says them on the caller's console. Everything else, every scan,
// message and write included, runs on the caller's thread. With kSequential, or where no thread
// can be started, Take lists the directory, or reads the set, itself, on the caller's thread.
//
// What may not change meanwhile: from the Listings' construction until the last standard listing
// is taken, from BeginIdle until the idle listing is taken, and from an InitAhead's construction
// until it is taken, the caller may read the disk (ResolvePath, SameFile, ReadFileBytes,
// CheckWritable, CanSearch, FindEntries) but must not enter a directory nor replace a file, nor
// touch a set that is being read. Every disk the run is given allows those reads on several
// threads at once: a listing touches no state of the real disk (each listing has its own
// directory stream or search handle, the code page's lead bytes are built once), the real disk's
// other reads only read the working directory's path once the run's first FinalPath has learned
// it, and the dry run's disk and the change list only read their members until a replacement.
//
// Why the result cannot depend on the threads: a listing is a function of its directory alone,
// and a set's Init of its files alone, and nothing changes either until the work that runs ahead
// has been taken; the caller takes it in type order and does everything with it on its own
// thread, and a set's held messages are said when its turn comes, where its Init would have said
// them, so that the run sees the same names and says and writes the same bytes whether the work
// was done ahead, in turn, or without a thread to be had. The idle directory is listed only once
// the standard files are written, since they may land in it; its listing then runs while the
// idle set's Init reads the idle file on the caller's thread.
#pragma once

#include <memory>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_types.h"
#include "animparams/messages.h"
#include "platform/background.h"
#include "platform/file_system.h"
#include "platform/name_list.h"

namespace driver {

// ADDANIMS_SEQUENTIAL=1 in the environment, or a process that may run on one core only, makes a
// run do everything in turn.
enum class Concurrency { kThreads, kSequential };

class Listings {
 public:
  // The standard types' listings begin at once, with kThreads.
  Listings(platform::FileSystem& disk, Concurrency concurrency);

  // The idle type's listing begins: call it once the standard files are written.
  void BeginIdle();

  // The entries of the type's source directory; each type once, in type order, and the names of
  // the type before dropped first: taking one lets the next listing begin. The idle type comes
  // last, after BeginIdle.
  platform::NameList Take(int type);

 private:
  using Listing = platform::Background<platform::NameList>;
  // How many listings exist at once: the one being scanned and those ahead of it. Each holds its
  // directory's names until its scan is done; four keep the scans from waiting on the disk
  // (bench/README.md has the figures), and peak memory grows by a listing's bytes for each one
  // more.
  static constexpr int kHeld = 4;

  void Start(int type);

  platform::FileSystem& disk;
  bool ahead;
  std::unique_ptr<Listing> listings[animparams::kSlotCount];
  int taken = 0;  // the standard types taken so far
};

// One set's Init(type), begun at construction: on a thread of its own with kThreads, its messages
// held meanwhile.
class InitAhead {
 public:
  InitAhead(animparams::AnimParamsFile& set, int type, Concurrency concurrency);
  InitAhead(const InitAhead&) = delete;
  InitAhead& operator=(const InitAhead&) = delete;

  // Waits until the set is read, says its messages on console and leaves the set saying the rest
  // there; Init's result. Once; a set whose InitAhead goes untaken is done with.
  bool Take(animparams::Console& console);

 private:
  animparams::AnimParamsFile& set;
  const int type;
  std::vector<animparams::HeldMessage> said;
  animparams::Console holding{&said};
  std::unique_ptr<platform::Background<bool>> init;  // last: it reads the members above
};

}  // namespace driver
