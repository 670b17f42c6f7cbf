// The work that a run does ahead of its turn, on threads: the only place where the run uses more
// than one thread. This is the concurrency contract; doc/design.md points here.
//
// What runs where: with Concurrency::kThreads
// - the standard types' listings (FindEntries of their patterns) run on threads of their own, at
//   most kHeld at once and in type order, from the moment the Listings exist; the idle type's
//   from then until BeforeWrites, and again from BeginIdle on where a standard write may have
//   changed its directory;
// - a SetJob does its work on one set on a thread of its own (the run's: a set's Init; the scan
//   of a standard type's listing into its set, with its orphans), the set and the job saying
//   their messages on a console that holds them until Take says them on the caller's console;
// - a RenderAhead renders one set's bytes while the caller writes the set before.
// Everything else, every message said and every write included, runs on the caller's thread.
// With kSequential, or where no thread can be started, Take does the work itself, on the
// caller's thread.
//
// What may not change meanwhile: while a listing or a SetJob runs (from the Listings'
// construction until BeforeWrites, from a BeginIdle that lists again until the idle listing is
// taken, from a SetJob's construction until it is waited for or taken), the caller and the jobs
// may read the disk (ResolvePath, SameFile, ReadFileBytes, CheckWritable, CanSearch, FindEntries)
// but none may enter a directory nor replace a file, and nothing but its job touches a job's set
// or listing. Every disk the run is given allows those reads on several threads at once: a
// listing touches no state of the real disk (each listing has its own directory stream or search
// handle, the code page's lead bytes are built once), the real disk's other reads only read the
// working directory's path once the run's first FinalPath has learned it, and the dry run's disk
// and the change list only read their members until a replacement. A RenderAhead reads only its
// set, which nothing changes until it is taken; the caller may replace files meanwhile.
//
// Why the result cannot depend on the threads: a listing is a function of its directory alone,
// a set's Init of its files, a scan of its set and listing, a rendering of its set, and nothing
// changes any of them until the work has been taken; the caller takes the work in type order and
// says each job's held messages when its turn comes, where the work done in turn would have said
// them, so that the run sees the same names and says and writes the same bytes whether the work
// was done ahead, in turn, or without a thread to be had. The idle directory is listed ahead too,
// though the standard files are written before its scan: a standard file that lies in it (a
// configured name, a link) or a disk that cannot tell makes BeginIdle list it again, so that the
// scan sees what the writes left. The idle set is read ahead beside the standard types and waited
// for before their writes: no standard file is the idle file (Init refuses two slots of one file),
// and a standard file that is the configuration makes the idle set read again, in turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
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
  // The standard types' listings begin at once, and the idle type's, with kThreads.
  Listings(platform::FileSystem& disk, Concurrency concurrency);

  // Waits for the idle listing ahead: call it once the last standard listing is taken, before the
  // first standard file is written.
  void BeforeWrites();
  // Once the standard files are written. listAgain: one of them lies in the idle directory, or
  // the disk cannot tell, so the idle listing made before the writes may lack it: the directory
  // is listed anew.
  void BeginIdle(bool listAgain);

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
  int taken = 0;                 // the standard types taken so far
  platform::NameList idleNames;  // the idle listing made ahead, once BeforeWrites has waited
  bool idleListed = false;
};

// Work on one set, begun at construction: job(console) on a thread of its own with kThreads, the
// set and the job saying their messages meanwhile on a console that holds them; with kSequential
// the job runs in Take, on the caller's thread, and says them where they belong.
template <class T>
class SetJob {
 public:
  using Job = std::function<T(animparams::Console& console)>;
  SetJob(animparams::AnimParamsFile& onSet, Concurrency concurrency, Job toDo)
      : set(onSet), job(std::move(toDo)) {
    if (concurrency != Concurrency::kThreads) return;
    set.SayOn(holding);
    running = std::make_unique<platform::Background<T>>([this] { return job(holding); });
  }
  SetJob(const SetJob&) = delete;
  SetJob& operator=(const SetJob&) = delete;

  // Waits until the job is done; its messages stay held. Before the run replaces a file.
  void Wait() {
    if (running == nullptr || done) return;
    result = running->Take();
    done = true;
  }
  // Waits for the job, says its messages on console and leaves the set saying the rest there; the
  // job's result. Once; a set whose job goes untaken is done with.
  T Take(animparams::Console& console) {
    if (running == nullptr) {
      set.SayOn(console);
      return job(console);
    }
    Wait();
    set.SayOn(console);
    console.SayHeld(said);
    return std::move(result);
  }
  // Waits for the job and drops its messages, for work to be done again in turn: the set says the
  // rest on console.
  void Drop(animparams::Console& console) {
    Wait();
    set.SayOn(console);
  }

 private:
  animparams::AnimParamsFile& set;
  const Job job;
  animparams::HeldMessages said;
  animparams::Console holding{&said};
  T result{};
  bool done = false;
  std::unique_ptr<platform::Background<T>> running;  // last: it reads the members above
};

// One set's RenderBytes, begun at construction on a thread of its own: the set must not change
// until it is taken, and the caller may meanwhile do anything but touch the set, replacing files
// included (the rendering reads only the set).
class RenderAhead {
 public:
  explicit RenderAhead(const animparams::AnimParamsFile& set)
      : rendering([&set] { return set.RenderBytes(); }) {}
  // The bytes; once.
  std::string Take() { return rendering.Take(); }

 private:
  platform::Background<std::string> rendering;
};

}  // namespace driver
