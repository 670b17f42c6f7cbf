// Starting the real binary for the end-to-end tests.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/test_support.h"

namespace testing_support {
namespace {

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

constexpr uid_t kNobody = 65534;

void GiveToUnprivileged(const std::string& dir) {
  if (geteuid() != 0) return;
  std::error_code ec;
  if (lchown(dir.c_str(), kNobody, kNobody) != 0) return;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (lchown(it->path().c_str(), kNobody, kNobody) != 0) return;
  }
}

ToolResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                   const RunOptions& options) {
  const char* exeName = std::getenv("ADDANIMS_EXE");
  if (exeName == nullptr) throw std::runtime_error("ADDANIMS_EXE is not set");
  // The child changes its directory before it starts the binary.
  const std::string exePath = std::filesystem::absolute(exeName).string();
  const char* exe = exePath.c_str();
  // Both pipes are read after the child ends: the files hold its output in the meantime.
  char outName[] = "/tmp/addanims-out-XXXXXX";
  char errName[] = "/tmp/addanims-err-XXXXXX";
  const int outFd = mkstemp(outName);
  const int errFd = mkstemp(errName);
  unlink(outName);
  unlink(errName);
  const pid_t child = fork();
  if (child == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    if (options.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec: a write then fails with EFBIG
      const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
      const struct rlimit rl = {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(126);
    }
    if (options.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ToolResult result;
  lseek(outFd, 0, SEEK_SET);
  lseek(errFd, 0, SEEK_SET);
  result.out = WithoutCarriageReturns(Drain(outFd));
  result.err = WithoutCarriageReturns(Drain(errFd));
  close(outFd);
  close(errFd);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return result;
}

}  // namespace testing_support
