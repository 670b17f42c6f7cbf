// Names of files and directories: how they compare and match, the same on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/name_list.h"

namespace platform {

// Orders names the way NTFS lists a directory: bytes compared unsigned with a to z taken as A to Z,
// a name that ends where the other goes on first, ties broken by the raw bytes.
bool NtfsLess(std::string_view a, std::string_view b);

// Sorts names by NtfsLess.
void SortNtfs(NameList& names);

// True when the two texts are equal with the ASCII letters compared without regard to case.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Matches a name against a wildcard mask ("*" any run, "?" any one byte), ASCII case ignored.
// "." and ".." match nothing.
bool MatchesWildcard(std::string_view name, std::string_view mask);

// True when a held name is longer than this system takes as a path in one call (POSIX: PATH_MAX
// bytes with the closing NUL; Windows: 32,767 UTF-16 characters), so that no file has it.
bool PastPathLimit(const std::string& heldName);

}  // namespace platform
