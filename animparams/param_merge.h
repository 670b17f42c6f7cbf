// A three-way merge of one parameter file, block by block: a merge driver for version control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "animparams/messages.h"
#include "platform/file_system.h"

namespace animparams {

enum class MergeStatus { kClean, kConflict, kFailed };

// The anim type whose ordering a merge of the file at path (a held name, as the work tree names
// it) follows: the idle type when AddAnims.cfg here, or the default file name, makes it the idle
// file, else type 1. False (with a message) when the configuration cannot be read.
bool MergeTypeOf(platform::FileSystem& disk, Console& console, std::string_view path,
                 int32_t* type);

// Merges the versions base, ours and theirs (held names) of one parameter file of the given type
// and replaces ours with the result, written as Write writes a set: blocks matched by id ignoring
// case, a block changed on one side taken from that side, and git's markers only inside a block
// that both sides changed differently. Each conflict is said with shown as the file's name.
// kFailed (with a message) when a version cannot be read or ours cannot be replaced: ours then
// keeps its bytes.
MergeStatus MergeParamFiles(platform::FileSystem& disk, Console& console, int32_t type,
                            const std::string& base, const std::string& ours,
                            const std::string& theirs, std::string_view shown);

}  // namespace animparams
