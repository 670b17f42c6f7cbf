// Names of files and directories: how they compare, match and resolve.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Orders names the way NTFS lists a directory: bytes compared unsigned with a to z taken as A to Z,
// a name that ends where the other goes on first, ties broken by the raw bytes.
bool NtfsLess(std::string_view a, std::string_view b);

// Sorts names by NtfsLess.
void SortNtfs(std::vector<std::string>& names);

// True when the two texts are equal with the ASCII letters compared without regard to case.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Matches a name against a wildcard mask ("*" any run, "?" any one byte), ASCII case ignored.
// "." and ".." match nothing.
bool MatchesWildcard(std::string_view name, std::string_view mask);

// Turns a name as the tool holds it (components separated by "\\" or "/") into a path of this
// system. A component that does not exist as written resolves to an entry of its directory that
// is equal ignoring ASCII case (the first in NTFS order); one that matches nothing stays as
// written.
std::string ResolvePath(const std::string& heldName);

// True when two held names lead to the same file: the same file on disk, or, when either does not
// exist, the same resolved path.
bool SameFile(const std::string& heldA, const std::string& heldB);

}  // namespace platform
