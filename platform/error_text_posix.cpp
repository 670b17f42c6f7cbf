#include <cstring>

#include "platform/error_text.h"

namespace platform {

std::string ErrorText(int code) { return std::strerror(code); }

}  // namespace platform
