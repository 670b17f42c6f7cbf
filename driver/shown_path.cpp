#include "driver/shown_path.h"

#include <filesystem>

namespace driver {
namespace {

namespace fs = std::filesystem;

// Names as the tool holds them separate with "\\" as well, on every system.
fs::path AsPath(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return fs::path(name);
}

}  // namespace

PathNamer::PathNamer(const std::vector<std::string>& directories) {
  fs::path joined;
  for (const std::string& dir : directories) joined /= AsPath(dir);
  prefix = joined.generic_string();
}

std::string PathNamer::Portable(const std::string& path) const {
  // Purely lexical: the names are only shown, never opened.
  std::string shown = (AsPath(prefix) / AsPath(path)).lexically_normal().generic_string();
  while (shown.rfind("./", 0) == 0) shown.erase(0, 2);
  return shown;
}

std::string PathNamer::Native(const std::string& path) const {
  return fs::path(Portable(path)).make_preferred().string();
}

}  // namespace driver
