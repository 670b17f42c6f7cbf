#include "platform/file_system.h"

namespace platform {

// Defined here, so that the interface's table of functions has one home.
FileSystem::~FileSystem() = default;

// What a disk cannot tell is no promise.
bool FileSystem::WriteLeavesDirectory(const std::string&, const std::string&) { return false; }

std::string FileSystem::FinalPath(const std::string&) { return {}; }

std::string FileSystem::LastFailure() { return {}; }

}  // namespace platform
