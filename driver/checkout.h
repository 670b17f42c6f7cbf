// --checkout: the command that makes checked-in (read-only) parameter files writable before a run
// replaces them, as "p4 edit" does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "animparams/messages.h"
#include "platform/passing_file_system.h"

namespace driver {

// Splits command into words as a POSIX shell does, without any expansion: blanks separate words,
// '...' is literal, "..." is literal but for a backslash before '"', '\\', '$', '`' or a line
// feed, and outside quotes a backslash keeps the next character. False for an unclosed quote or
// a backslash at the end.
bool SplitCommand(std::string_view command, std::vector<std::string>* words);

// A disk on which a read-only file passes a replacement's checks, as it will once checked out;
// every file that passed so is noted. For the runs that write nothing.
class CheckedOutDisk final : public platform::PassingFileSystem {
 public:
  explicit CheckedOutDisk(platform::FileSystem& inner) : PassingFileSystem(inner) {}
  platform::WriteResult CheckWritable(const std::string& path) override;
  // The paths that passed only by being read-only, in the order of their checks.
  const std::vector<std::string>& ReadOnly() const { return readOnly; }

 private:
  std::vector<std::string> readOnly;
};

// Runs command with files appended, from directory, once; false (with a message on standard
// error) when it cannot be split or started, or ends with another status than 0.
bool RunCheckout(const std::string& command, const std::vector<std::string>& files,
                 const std::string& directory, animparams::Console& console);

}  // namespace driver
