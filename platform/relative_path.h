// Where one absolute path lies seen from another, with this system's separators and case rules.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The separator of the names this system shows its users: "\\" on Windows, "/" elsewhere.
char NativeSeparator();

// Where path lies seen from base, both absolute paths as FileSystem::FinalPath gives them: the
// components after base with "/" between them ("" for base itself), *inside true. A path that
// is not below base climbs out of it with ".." (*inside false); one with no root in common (on
// Windows another drive or share) comes back as it is, *inside false. On Windows "\\" and "/"
// both separate (never the second byte of a two-byte character) and components compare ignoring
// ASCII case.
std::string RelativePath(std::string_view base, std::string_view path, bool* inside);

}  // namespace platform
