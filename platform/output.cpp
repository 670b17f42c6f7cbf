#include "platform/output.h"

namespace platform {

Output::~Output() = default;

void Output::Flush() {}

void StreamOutput::Write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void BufferedOutput::Write(std::string_view bytes) {
  held.append(bytes);
  if (held.size() >= kCapacity) Flush();
}

void BufferedOutput::Flush() {
  if (!held.empty()) std::fwrite(held.data(), 1, held.size(), stream);
  held.clear();
  std::fflush(stream);
}

}  // namespace platform
