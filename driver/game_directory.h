// What the tool finds out about its working directory before a run: whether it is a game's at
// all, and, for --files, which files and directories a run would use there.
#pragma once

#include "animparams/messages.h"
#include "driver/shown_path.h"
#include "platform/file_system.h"
#include "platform/output.h"

namespace driver {

// True when any of the nine source directories is there. Else says on standard error that this
// is no game's directory, and the run must write nothing.
bool IsGameDirectory(platform::FileSystem& disk, animparams::Console& console);

// --files: one line per anim type, type 1 first, to out: the type, the parameter file that the
// run would read and write (as AddAnims.cfg names it, resolved as the run resolves it) and the
// type's source directory, separated by tabs, named as --list names files. Reads only the
// configuration file. Returns the exit status: 0, or -1 when the configuration fails (its
// message said).
int PrintFiles(platform::FileSystem& disk, animparams::Console& console, const PathNamer& namer,
               platform::Output& out);

}  // namespace driver
