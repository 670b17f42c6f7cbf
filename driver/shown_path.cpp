/*
 * Turns a file's path into the name shown for it, and quotes that name where a reader could
 * misparse it. Relative does the path work: it asks the disk for the final path and measures that
 * from the start directory, or joins the stored prefix lexically when there is none. ArgumentName
 * then swaps in the native separator, and ListName quotes last, so that in a quoted name a
 * backslash separator is escaped too.
 */
#include "driver/shown_path.h"

#include <filesystem>

#include "platform/code_page.h"
#include "platform/relative_path.h"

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

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool NeedsQuotes(std::string_view name, bool backslashes) {
  // patch takes a blank at the end of a diff header's name for the end of the name.
  if (!name.empty() && name.back() == ' ') return true;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsControl(c) || c == '"') return true;
    // A trail byte equal to a backslash is part of its character: it forces no quotes here and is
    // not doubled in QuotedName.
    if (backslashes && c == '\\' && !platform::IsTrailByte(name, i)) return true;
  }
  return false;
}

}  // namespace

std::string QuotedName(std::string_view name, bool backslashes) {
  if (!NeedsQuotes(name, backslashes)) return std::string(name);
  std::string quoted = "\"";
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    switch (c) {
      case '\t':
        quoted += "\\t";
        continue;
      case '\n':
        quoted += "\\n";
        continue;
      case '\r':
        quoted += "\\r";
        continue;
      case '"':
        quoted += "\\\"";
        continue;
      case '\\':
        quoted += platform::IsTrailByte(name, i) ? "\\" : "\\\\";
        continue;
      default:
        break;
    }
    if (IsControl(c)) {
      // Three octal digits every time, so that a digit following in the name cannot join the
      // escape: 0x1f gives 0, 3, 7, hence \037.
      const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                            static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7)), '\0'};
      quoted += octal;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

PathNamer::PathNamer(platform::FileSystem& onDisk, std::string startDirectory,
                     const std::vector<std::string>& directories)
    : disk(onDisk), start(std::move(startDirectory)) {
  fs::path joined;
  // An absolute directory replaces what was joined before it, as entering it would; "outer" and
  // "../other" stay "outer/../other" until Relative normalizes them.
  for (const std::string& dir : directories) joined /= AsPath(dir);
  prefix = joined.generic_string();
}

std::string PathNamer::Relative(const std::string& path, bool* inside) const {
  // Without a start there is nothing to measure from, so the disk is not asked and the name comes
  // from the prefix.
  const std::string final = start.empty() ? std::string() : disk.FinalPath(path);
  if (!final.empty()) return platform::RelativePath(start, final, inside);
  // Purely lexical: the names are only shown, never opened.
  std::string shown = (AsPath(prefix) / AsPath(path)).lexically_normal().generic_string();
  while (shown.rfind("./", 0) == 0) shown.erase(0, 2);
  *inside = shown.rfind("../", 0) != 0 && shown != ".." && !AsPath(shown).is_absolute();
  return shown;
}

std::string PathNamer::ListName(const std::string& path) const {
  return QuotedName(ArgumentName(path), false);
}

std::string PathNamer::ArgumentName(const std::string& path) const {
  bool inside;
  std::string name = Relative(path, &inside);
  const char separator = platform::NativeSeparator();
  // No second byte of a two-byte character is a "/".
  for (char& c : name) {
    if (c == '/') c = separator;
  }
  return name;
}

}  // namespace driver
