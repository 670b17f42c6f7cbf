#include "platform/relative_path.h"

#include <vector>

#include "platform/code_page.h"
#include "platform/paths.h"

namespace platform {
namespace {

bool IsSeparatorAt(std::string_view path, size_t at) {
#ifdef _WIN32
  return path[at] == '/' || (path[at] == '\\' && !IsTrailByte(path, at));
#else
  return path[at] == '/';
#endif
}

bool SameComponent(std::string_view a, std::string_view b) {
#ifdef _WIN32
  return EqualIgnoringAsciiCase(a, b);
#else
  return a == b;
#endif
}

// The components of path, without empty ones: a doubled or trailing separator names nothing.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && !IsSeparatorAt(path, at)) continue;
    if (at > begin) parts.push_back(path.substr(begin, at - begin));
    begin = at + 1;
  }
  return parts;
}

}  // namespace

char NativeSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string RelativePath(std::string_view base, std::string_view path, bool* inside) {
  const std::vector<std::string_view> from = Components(base), to = Components(path);
  size_t common = 0;
  while (common < from.size() && common < to.size() && SameComponent(from[common], to[common]))
    ++common;
  *inside = common == from.size();
#ifdef _WIN32
  // The drive, or the server of a share: no way leads from one to the other with "..".
  if (common == 0 || (path.substr(0, 2) == "\\\\" && common < 2)) {
    *inside = false;
    return std::string(path);
  }
#endif
  std::string relative;
  for (size_t i = common; i < from.size(); ++i) relative += relative.empty() ? ".." : "/..";
  for (size_t i = common; i < to.size(); ++i) {
    if (!relative.empty()) relative += '/';
    relative += to[i];
  }
  return relative;
}

}  // namespace platform
