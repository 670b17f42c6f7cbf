// The unified diff (the "diff -u" format) of one file, for --diff.
#pragma once

#include <string>
#include <string_view>

#include "platform/output.h"

namespace driver {

// Writes the diff that turns before (null: no such file) into after, with the headers
// "--- a/<name>" (or "--- /dev/null") and "+++ b/<name>" and three lines of context. A name with
// a control byte, a '"' or a "\\" is quoted ("--- \"a/x\\ty.ini\""), one with a blank ends in a
// tab, as git writes them. Lines are
// the files' bytes, a CR before the LF kept. Lines that begin with "[" and occur once in before
// anchor the match in O(n log n) of those lines and linear time in the rest: the blocks' ids are
// unique, so their header lines pair the files up without an O(ND) search.
void WriteUnifiedDiff(const std::string* before, std::string_view after, const std::string& name,
                      platform::Output& out);

}  // namespace driver
