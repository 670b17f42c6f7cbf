// --merge: the merge driver of version control, a front for the set's three-way merge.
#pragma once

#include "animparams/messages.h"
#include "driver/options.h"
#include "platform/file_system.h"

namespace driver {

inline constexpr int kExitConflict = 1;  // --merge: the result holds a conflict

// Merges the options' BASE OURS THEIRS [PATH] and replaces OURS with the result; returns 0 when
// clean, kExitConflict when a conflict is left, -1 when a file cannot be read or OURS cannot be
// written (OURS then keeps its bytes).
int RunMerge(const Options& options, platform::FileSystem& disk, animparams::Console& console);

}  // namespace driver
