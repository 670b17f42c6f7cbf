/*
 * Sets process-wide signal dispositions, which programs started through exec inherit; on Windows
 * both functions are empty.
 */
#include "platform/broken_pipe.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace platform {

void IgnoreBrokenPipe() {
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void IgnoreFileSizeLimit() {
#ifndef _WIN32
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace platform
