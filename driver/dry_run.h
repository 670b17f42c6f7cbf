// A run that writes nothing: the sets write through a disk that keeps their files in memory, and
// the report tells which files the real run would change.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "platform/dry_run_file_system.h"
#include "platform/output.h"

namespace driver {

// How a file is named in a diff header or a list: from a path of this system. An empty name
// leaves the file out of the diff.
using ShownPath = std::function<std::string(const std::string& path)>;

class DryRun {
 public:
  explicit DryRun(platform::FileSystem& realDisk) : disk(realDisk) {}

  // The disk that the dry run's sets must read and write through.
  platform::FileSystem& Disk() { return disk; }

  // Writes the set, in memory, and remembers it for the report; idle tells that it is the idle
  // set. False when the real write would fail.
  bool Write(animparams::AnimParamsFile& set, bool idle, const std::string* rendered = nullptr);

  // Prints one line for each file that would change, in the order of the writes (not one whose
  // write would fail: its message is said), then the closing line. Returns the number of files that
  // would change; an idle file that would only be reordered or lower-cased gets a line of its own
  // and does not count. With diff, a unified diff of every file that the real run would change goes
  // there (each file once); with list, its name.
  size_t Report(animparams::Console& console, platform::Output* diff = nullptr,
                platform::Output* list = nullptr, const ShownPath& diffName = {},
                const ShownPath& listName = {});

  // The paths of the files whose bytes the real run would change, each once, in the order of the
  // writes, also those whose write would fail.
  std::vector<std::string> ChangedPaths();

  // Keeps a message for the report, which says it after the files' lines and before its closing
  // line; format is one of messages.h, and lives as long.
  void SayInReport(const char* format, std::string first, std::string second = {});

 private:
  struct Written {
    std::string heldName;
    size_t added;
    size_t replacement;  // its number in disk
    bool idle;
  };

  struct Message {
    const char* format;
    std::string first, second;
  };

  platform::DryRunFileSystem disk;
  std::vector<Written> writes;
  std::vector<Message> messages;  // see SayInReport
};

}  // namespace driver
