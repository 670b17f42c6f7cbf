// Standard output and error on POSIX: the bytes as they are, straight to file descriptors 1 and
// 2 (nothing else writes there through the C library's streams).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output.h"

namespace platform {
namespace {

int Descriptor(StandardStream stream) {
  return stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool StandardStreamsShareDestination() {
  struct stat out, err;
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

int WriteStandard(StandardStream stream, std::string_view bytes, Translation) {
  const int fd = Descriptor(stream);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Nothing written and no error: the system would not say why.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace platform
