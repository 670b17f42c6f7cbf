// The program's arguments as the tool holds names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program's name (argv[0] first). On Windows they are read in UTF-16 and
// put in the ANSI code page as the names found on disk are: a character that the code page lacks
// becomes SUB (0x1a), never a best fit ("O" for "Ω") that would name another folder. Elsewhere
// argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when a held name lost a character to the code page (see ProgramArguments): no file has
// that name, and the nearest one is not it.
bool LostCharacters(std::string_view heldName);

}  // namespace platform
