// Directory search by wildcard pattern, the same on every platform.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Lists the entries of the pattern's directory whose names match its last component (see
// MatchesWildcard), files and directories alike, sorted by NtfsLess. The pattern is a held name
// ("\\" separates). Empty when the directory is missing, unreadable or holds no match.
std::vector<std::string> FindEntries(const std::string& heldPattern);

}  // namespace platform
