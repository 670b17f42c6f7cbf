#include "platform/output.h"

namespace platform {

Output::~Output() = default;

void StreamOutput::Write(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stream); }

}  // namespace platform
