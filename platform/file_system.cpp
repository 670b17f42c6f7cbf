#include "platform/file_system.h"

namespace platform {

// Defined here, so that the interface's table of functions has one home.
FileSystem::~FileSystem() = default;

bool FileSystem::HasDirectory(const std::string& heldDirectory) { return CanSearch(heldDirectory); }

std::string FileSystem::FinalPath(const std::string&) { return {}; }

DirectoryStamp FileSystem::StampDirectory(const std::string&) { return {}; }
bool FileSystem::IsReadOnly(const std::string&) { return false; }

}  // namespace platform
