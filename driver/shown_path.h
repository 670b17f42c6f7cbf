// How --diff and --list name a file that the run writes: relative to the directory the tool was
// started in, so a patch applies there.
#pragma once

#include <string>
#include <vector>

namespace driver {

class PathNamer {
 public:
  // directories: the -C directories, entered in turn before the run.
  explicit PathNamer(const std::vector<std::string>& directories);

  // A path of this system, relative to the last directory entered, as the diff headers show it:
  // the directories before it, "." and ".." taken out where they can be, "/" separating.
  std::string Portable(const std::string& path) const;
  // The same with this system's separator.
  std::string Native(const std::string& path) const;

 private:
  std::string prefix;
};

}  // namespace driver
