// Standard output and error on POSIX: the bytes as they are, straight to file descriptors 1 and
// 2 (nothing else writes there through the C library's streams).
#include <unistd.h>

#include <cerrno>

#include "platform/output.h"

namespace platform {
namespace {

int Descriptor(StandardStream stream) {
  return stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

void WriteStandard(StandardStream stream, std::string_view bytes) {
  const int fd = Descriptor(stream);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace platform
