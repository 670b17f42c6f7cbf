/*
 * Spawns one program and blocks until it ends. Arguments, directory change and signal settings are
 * prepared first, and the spawn objects are released whether or not the start succeeded. The wait
 * status then becomes either an exit code or a signal number.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/process.h"

extern char** environ;

namespace platform {

ProcessOutcome RunProgram(const std::vector<std::string>& args, const std::string& directory) {
  ProcessOutcome outcome;
  if (args.empty()) {
    outcome.reason = ErrorText(ENOENT);
    return outcome;
  }
  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  // argv wants writable chars and args is const, so the pointers lead into copies, which must not
  // change before the spawn.
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The tool ignores SIGPIPE and SIGXFSZ for itself; the program starts as a shell would start it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, unlike a handled one.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A watch blocks its stop signals for itself; the program gets them.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without these flags both sets would be disregarded.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno.
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    outcome.reason = ErrorText(error);
    return outcome;
  }
  outcome.started = true;
  int status = 0;
  // A signal handled meanwhile interrupts the wait, which then simply resumes.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      outcome.reason = ErrorText(errno);
      outcome.started = false;
      return outcome;
    }
  }
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace platform
