// The process's working directory.
#pragma once

#include <string>

namespace platform {

enum class EnterStatus {
  kOk,
  kMissing,       // nothing of that name
  kNotDirectory,  // there, but no directory
  kCannotEnter,   // a directory that cannot be made the working directory (permissions)
};

// Makes path (a system path, relative to the current working directory or absolute) the working
// directory of the process.
EnterStatus EnterDirectory(const std::string& path);

}  // namespace platform
