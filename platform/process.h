// Starting another program and waiting for it, never through a shell on Linux: its arguments
// reach it exactly as given.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessOutcome {
  bool started = false;  // false: the program could not be started, and reason says why
  bool exited = false;   // it ended by itself with exitCode (else by a signal, in signal)
  int exitCode = 0;
  int signal = 0;
  std::string reason;  // the system's words for why it could not be started
};

// Runs the program args[0] with the arguments args[1...] in directory and waits for its end. A
// program without a separator is looked for in PATH. On Windows a ".bat" or ".cmd" program runs
// through cmd.exe, and an argument that cmd.exe cannot take literally (one holding '"', '%', '!',
// a line end or a NUL) is refused before anything starts.
ProcessOutcome RunProgram(const std::vector<std::string>& args, const std::string& directory);

}  // namespace platform
