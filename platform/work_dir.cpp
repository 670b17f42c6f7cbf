/*
 * Finds out what a path names before making it the working directory, so that each kind of failure
 * gets its own EnterStatus.
 */
#include "platform/work_dir.h"

#include <filesystem>
#include <system_error>

namespace platform {

EnterStatus EnterDirectory(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Comes before the test of ec, which may be set for a missing path too.
  if (status.type() == fs::file_type::not_found) return EnterStatus::kMissing;
  if (ec) return EnterStatus::kCannotEnter;  // its kind cannot be told (a search permission)
  if (!fs::is_directory(status)) return EnterStatus::kNotDirectory;
  fs::current_path(path, ec);
  return ec ? EnterStatus::kCannotEnter : EnterStatus::kOk;
}

}  // namespace platform
