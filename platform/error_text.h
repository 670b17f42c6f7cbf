// The system's own words for why a call failed, for the messages on standard error.
#pragma once

#include <string>

namespace platform {

// The text of a system error code: on POSIX an errno value ("Is a directory"), on Windows a
// GetLastError code ("Access is denied."), in one line.
std::string ErrorText(int code);

}  // namespace platform
