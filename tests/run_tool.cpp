// Starting the real binary for the end-to-end tests.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/test_support.h"

namespace testing_support {
namespace {

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

const char* ToolPath() {
  const char* exe = std::getenv("ADDANIMS_EXE");
  if (exe == nullptr) throw std::runtime_error("ADDANIMS_EXE is not set");
  return exe;
}

#ifdef _WIN32

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote doubled.
void AppendQuoted(const std::string& arg, std::string* line) {
  *line += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line->append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    *line += c;
  }
  line->append(2 * backslashes, '\\');
  *line += '"';
}

// A temporary file that the child inherits as its output and that goes away when closed.
HANDLE CreateCaptureFile() {
  char dir[MAX_PATH], name[MAX_PATH];
  if (GetTempPathA(MAX_PATH, dir) == 0 || GetTempFileNameA(dir, "aat", 0, name) == 0)
    throw std::runtime_error("cannot create a capture file");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a capture file");
  return file;
}

std::string DrainAndClose(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  CloseHandle(file);
  return text;
}

}  // namespace

// Windows has no root whose rights pass over a read-only file: every run is unprivileged.
void GiveToUnprivileged(const std::string&) {}

ToolResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                   const RunOptions& options) {
  // A file size limit is a Linux facility; tests that need one run there only.
  if (options.fileSizeLimit >= 0)
    throw std::runtime_error("RunTool: a file size limit needs Linux");
  if (options.pipedOutput || options.fullOutput)
    throw std::runtime_error("RunTool: a piped or a full output needs Linux");
  if (options.memoryLimit >= 0) throw std::runtime_error("RunTool: a memory limit needs Linux");
  std::string line;
  AppendQuoted(ToolPath(), &line);
  for (const std::string& arg : args) {
    line += ' ';
    AppendQuoted(arg, &line);
  }
  // Both outputs go to files that are read after the child ends.
  const HANDLE out = CreateCaptureFile();
  HANDLE pipeWrite = INVALID_HANDLE_VALUE;
  if (options.closedOutput) {
    SECURITY_ATTRIBUTES pipeInherit{sizeof pipeInherit, nullptr, TRUE};
    HANDLE pipeRead = INVALID_HANDLE_VALUE;
    if (!CreatePipe(&pipeRead, &pipeWrite, &pipeInherit, 0))
      throw std::runtime_error("cannot create a pipe");
    CloseHandle(pipeRead);
  }
  const HANDLE err = options.mergedOutput ? out : CreateCaptureFile();
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
  const HANDLE null = options.nullOutput
                          ? CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inherit, OPEN_EXISTING, 0, nullptr)
                          : INVALID_HANDLE_VALUE;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = options.closedOutput ? pipeWrite : options.nullOutput ? null : out;
  startup.hStdError = err;
  PROCESS_INFORMATION child{};
  // The child inherits the variable; it is taken back once the child has started.
  if (options.sequential) SetEnvironmentVariableA("ADDANIMS_SEQUENTIAL", "1");
  for (const auto& [name, value] : options.environment)
    SetEnvironmentVariableA(name.c_str(), value.c_str());
  // Under wine a start fails now and then, before the child runs a line of its own; such a start
  // is tried again, and the error of the last try is reported.
  DWORD start_error = 0;
  std::wstring wideLine;
  if (!options.wideArgs.empty()) {
    wideLine = std::filesystem::path(line).wstring();
    for (const std::wstring& arg : options.wideArgs) wideLine += L" \"" + arg + L"\"";
  }
  STARTUPINFOW wideStartup{};
  wideStartup.cb = sizeof wideStartup;
  wideStartup.dwFlags = startup.dwFlags;
  wideStartup.hStdInput = startup.hStdInput;
  wideStartup.hStdOutput = startup.hStdOutput;
  wideStartup.hStdError = startup.hStdError;
  const std::wstring wideDir = std::filesystem::path(dir).wstring();
  const auto start = [&] {
    return wideLine.empty() ? CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0,
                                             nullptr, dir.c_str(), &startup, &child)
                            : CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0,
                                             nullptr, wideDir.c_str(), &wideStartup, &child);
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (start()) {
      start_error = 0;
      break;
    }
    start_error = GetLastError();
    std::fprintf(stderr, "RunTool: starting %s failed with error %lu\n", line.c_str(),
                 static_cast<unsigned long>(start_error));
    Sleep(500);
  }
  if (options.sequential) SetEnvironmentVariableA("ADDANIMS_SEQUENTIAL", nullptr);
  for (const auto& variable : options.environment)
    SetEnvironmentVariableA(variable.first.c_str(), nullptr);
  if (start_error != 0)
    throw std::runtime_error("cannot start " + line + ": error " + std::to_string(start_error));
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  CloseHandle(in);
  if (pipeWrite != INVALID_HANDLE_VALUE) CloseHandle(pipeWrite);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  ToolResult result;
  result.rawOut = DrainAndClose(out);
  result.out = WithoutCarriageReturns(result.rawOut);
  if (!options.mergedOutput) result.err = WithoutCarriageReturns(DrainAndClose(err));
  // The exit status as a shell sees it: return -1 gives 0xFFFFFFFF here and 255 on Linux.
  result.status = static_cast<int>(code & 0xFF);
  return result;
}

#else

// What fd holds up to its end, or its first limit bytes (-1: no limit).
std::string Drain(int fd, long long limit = -1) {
  std::string text;
  char buffer[4096];
  for (;;) {
    size_t want = sizeof buffer;
    if (limit >= 0) want = std::min(want, static_cast<size_t>(limit) - text.size());
    if (want == 0) break;
    const ssize_t n = read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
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
  const char* exeName = ToolPath();
  // The child changes its directory before it starts the binary.
  std::string exePath = std::filesystem::absolute(exeName).string();
  // The unprivileged user may not reach the build tree (a checkout under /root): it runs a copy.
  std::string copyDir;
  if (options.unprivileged && geteuid() == 0) {
    char dirName[] = "/tmp/addanims-exe-XXXXXX";
    if (mkdtemp(dirName) == nullptr) throw std::runtime_error("cannot make a directory in /tmp");
    copyDir = dirName;
    const std::string copy = copyDir + "/AddAnims";
    std::filesystem::copy_file(exePath, copy);
    if (chmod(dirName, 0755) != 0 || chmod(copy.c_str(), 0755) != 0)
      throw std::runtime_error("cannot hand the binary to the unprivileged user");
    exePath = copy;
  }
  const char* exe = exePath.c_str();
  // Both pipes are read after the child ends: the files hold its output in the meantime.
  char outName[] = "/tmp/addanims-out-XXXXXX";
  char errName[] = "/tmp/addanims-err-XXXXXX";
  const int outFd = mkstemp(outName);
  const int errFd = mkstemp(errName);
  unlink(outName);
  unlink(errName);
  int closedPipe[2] = {-1, -1};
  if (options.closedOutput && pipe(closedPipe) != 0) throw std::runtime_error("cannot make a pipe");
  if (closedPipe[0] >= 0) close(closedPipe[0]);
  int readPipe[2] = {-1, -1};
  if (options.pipedOutput && pipe(readPipe) != 0) throw std::runtime_error("cannot make a pipe");
  const int toolOut = options.closedOutput  ? closedPipe[1]
                      : options.pipedOutput ? readPipe[1]
                                            : outFd;
  const pid_t child = fork();
  if (child == 0) {
    dup2(toolOut, 1);
    if (options.nullOutput || options.fullOutput) {
      const int device = open(options.nullOutput ? "/dev/null" : "/dev/full", O_WRONLY);
      dup2(device, 1);
    }
    dup2(options.mergedOutput ? toolOut : errFd, 2);
    if (readPipe[0] >= 0) close(readPipe[0]);
    if (readPipe[1] >= 0) close(readPipe[1]);
    // A test runner may ignore the signal itself; the tool must do so on its own.
    if (options.closedOutput || options.pipedOutput) signal(SIGPIPE, SIG_DFL);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    if (options.fileSizeLimit >= 0) {
      // An ignored signal stays ignored across exec: a write then fails with EFBIG.
      signal(SIGXFSZ, options.fileSizeSignalIgnored ? SIG_IGN : SIG_DFL);
      const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
      const struct rlimit rl = {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(126);
    }
    if (options.memoryLimit >= 0) {
      const rlim_t limit = static_cast<rlim_t>(options.memoryLimit);
      const struct rlimit rl = {limit, limit};
      if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(126);
    }
    if (options.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    if (options.sequential && setenv("ADDANIMS_SEQUENTIAL", "1", 1) != 0) _exit(126);
    for (const auto& [name, value] : options.environment) {
      if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(126);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  if (closedPipe[1] >= 0) close(closedPipe[1]);
  std::string piped;
  if (options.pipedOutput) {
    close(readPipe[1]);
    piped = Drain(readPipe[0], options.readBeforeClosing);
    close(readPipe[0]);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ToolResult result;
  lseek(outFd, 0, SEEK_SET);
  lseek(errFd, 0, SEEK_SET);
  result.rawOut = options.pipedOutput ? piped : Drain(outFd);
  result.out = WithoutCarriageReturns(result.rawOut);
  result.err = WithoutCarriageReturns(Drain(errFd));
  close(outFd);
  close(errFd);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (!copyDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(copyDir, ec);
  }
  return result;
}

#endif

}  // namespace testing_support
