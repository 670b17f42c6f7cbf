// Raw file replacement, implemented once per operating system; text_file.cpp adds text mode.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace platform {

// Replaces the file at path with bytes, atomically (see WriteTextFile).
WriteStatus ReplaceFileBytes(const std::string& path, std::string_view bytes);

}  // namespace platform
