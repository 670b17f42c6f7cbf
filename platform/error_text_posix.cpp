#include <system_error>

#include "platform/error_text.h"

namespace platform {

// The generic category's words are strerror's, without its shared buffer: reasons are made on
// the listing threads too.
std::string ErrorText(int code) { return std::generic_category().message(code); }

}  // namespace platform
