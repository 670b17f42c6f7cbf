// The listings of the source directories, the only place where the run uses more than one thread.
// This is the concurrency contract; doc/design.md points here.
//
// What runs where: with Concurrency::kThreads the standard types' listings (FindEntries of their
// patterns) run on threads of their own, at most kHeld at once and in type order, from the
// moment the Listings exist, and the idle type's from BeginIdle on; everything else, every scan,
// message and write included, runs on the caller's thread. With kSequential, or where no thread
// can be started, Take lists the directory itself, on the caller's thread.
//
// What may not change meanwhile: from construction until the last standard listing is taken, and
// from BeginIdle until the idle listing is taken, the caller may read the disk (ResolvePath,
// SameFile, ReadFileBytes, CheckWritable, CanSearch, FindEntries) but must not enter a directory
// nor replace a file. Every disk the run is given
// allows those reads beside a FindEntries on another thread: a listing touches no state of the
// real disk (each listing has its own directory stream or search handle, the code page's lead
// bytes are built once, the working directory's path is the caller's alone), and the dry run's
// disk and the change list only read their members until a replacement.
//
// Why the result cannot depend on the threads: a listing is a function of its directory alone,
// and nothing changes any directory until every listing that runs ahead has been taken; the
// caller takes them in type order and does everything with them on its own thread, so that the
// run sees the same names and says and writes the same bytes whether they were listed ahead, in
// turn, or without a thread to be had. The idle directory is listed only once the standard files
// are written, since they may land in it; its listing then runs while the idle set's Init reads
// the idle file.
#pragma once

#include <memory>

#include "animparams/anim_types.h"
#include "platform/background.h"
#include "platform/file_system.h"
#include "platform/name_list.h"

namespace driver {

// ADDANIMS_SEQUENTIAL=1 in the environment makes a run list every directory in turn.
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

}  // namespace driver
