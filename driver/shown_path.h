// How --diff, --list and --files name a file: relative to the directory the tool was started in,
// spelt as the system holds it (links followed, the case on disk), so that a patch applies there
// and a list names the files a script can open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace driver {

class PathNamer {
 public:
  // start: disk.FinalPath(".") taken before the -C directories were entered; directories: those
  // directories, which name the files on a disk that cannot tell final paths.
  PathNamer(platform::FileSystem& disk, std::string start,
            const std::vector<std::string>& directories);

  // The name of the file at path (of this system, relative to the working directory) from the
  // starting directory, "/" separating. *inside is false for a file outside it: its name then
  // climbs out with "..", or is absolute where no way leads there.
  std::string Relative(const std::string& path, bool* inside) const;
  // Relative with this system's separator, quoted where it must be, for a line of its own.
  std::string ListName(const std::string& path) const;
  // Relative with this system's separator, as it is: an argument for another program.
  std::string ArgumentName(const std::string& path) const;

 private:
  platform::FileSystem& disk;
  std::string start;
  std::string prefix;  // the -C directories joined, for a disk without final paths
};

// name in double quotes with C escapes ("\t", "\n", "\\", "\"", "\ooo"), as git and patch read
// names, when it ends in a blank, holds a control byte, a '"' or, with backslashes, a "\\" that is
// no second byte of a two-byte character; else name as it is.
std::string QuotedName(std::string_view name, bool backslashes);

}  // namespace driver
