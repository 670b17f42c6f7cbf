// Helpers shared by the tests: a scoped temporary directory, whole-file access, running the tool.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The arguments of a run of the tool, and the files of a tree by path: what the end-to-end tests
// pass and compare.
using Args = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// The arguments quoted one by one, for a failing case's trace.
inline std::string Show(const Args& args) {
  std::string text;
  for (const std::string& arg : args) text += "'" + arg + "' ";
  return text;
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return location; }
  // The path of a name relative to the directory ("/" separates).
  std::string operator/(const std::string& relative) const { return location + "/" + relative; }

 private:
  std::string location;
};

// The nine parameter files in the working directory, type 1 first.
inline const char* const kParameterFiles[9] = {"a_Anims.ini",  "b_Anims.ini",  "c_Anims.ini",
                                               "d_Anims.ini",  "as_Anims.ini", "bs_Anims.ini",
                                               "cs_Anims.ini", "ds_Anims.ini", "IdlAnims.ini"};

// The nine source directories below the working directory, type 1 first.
inline const char* const kSourceDirectories[9] = {
    "actors/no_sym/a_80",    "actors/no_sym/b_50",      "actors/no_sym/c_lie",
    "actors/no_sym/d_stand", "actors/symmetry/a_80",    "actors/symmetry/b_50",
    "actors/symmetry/c_lie", "actors/symmetry/d_stand", "actors/sub_anim",
};

// Writes bytes to path exactly, creating the directories above it.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The bytes of the file at path; "<missing>" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Creates an empty file, and the directories above it.
void Touch(const std::string& path);
void MakeDirs(const std::string& path);

// True when a temporary file of the tool's (".AddAnims-...") is left anywhere below root.
bool HasTemporaryFile(const std::string& root);

// True once done() holds, polled every 20 ms; false when patience ran out first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience);

// Every regular file below root, by its path relative to root ("/" separates), with its bytes.
Files SnapshotFiles(const std::string& root);

// The notice for a parameter file in the working directory that is not there yet.
std::string Missing(const std::string& name);

struct ToolResult {
  std::string out;     // standard output, with CR LF taken as LF
  std::string rawOut;  // standard output byte for byte
  std::string err;     // standard error, with CR LF taken as LF
  int status;          // the exit status as the shell sees it (-1 gives 255)
};

struct RunOptions {
  long long fileSizeLimit = -1;  // bytes a file may grow to; -1: no limit
  // With a limit: SIGXFSZ ignored, as tests/disk_full_test.sh has it; false leaves it at its
  // default, as a shell starts a program, which kills a writer that passes the limit.
  bool fileSizeSignalIgnored = true;
  long long memoryLimit = -1;  // Linux only: bytes of address space (ulimit -v); -1: no limit
  bool unprivileged = false;   // when root, run as user and group 65534 (nobody)
  bool closedOutput = false;   // standard output is a pipe whose reading end is already closed
  bool nullOutput = false;     // standard output is the null device (/dev/null, NUL)
  bool mergedOutput = false;   // standard error goes to standard output's file (2>&1)
  // Linux only: standard output is a pipe that the test reads while the run goes on, and closes
  // after readBeforeClosing bytes (-1: reads to the end), as `| head -c N` does.
  bool pipedOutput = false;
  long long readBeforeClosing = -1;
  bool fullOutput = false;  // Linux only: standard output is /dev/full, every write fails
  bool sequential = false;  // ADDANIMS_SEQUENTIAL=1: the run lists every directory in turn
  // Windows only: arguments after the others, in UTF-16, as Explorer hands dropped folders on.
  std::vector<std::wstring> wideArgs;
  // Variables set in the run's environment, as name and value.
  std::vector<std::pair<std::string, std::string>> environment = {};
};

// Runs the tool (the binary named by ADDANIMS_EXE) in dir with the arguments, and waits for it.
ToolResult RunTool(const std::string& dir, const std::vector<std::string>& args = {},
                   const RunOptions& options = {});

// Hands dir and everything below it to the user that an unprivileged run uses.
void GiveToUnprivileged(const std::string& dir);

// ASAN_OPTIONS for a run under ptrace, where LeakSanitizer cannot work: the caller's options, with
// leak detection off.
std::string AsanOptionsUnderTrace();

// A shell command that runs the tool (ADDANIMS_EXE) under `strace -f` with straceArgs and the
// ASAN_OPTIONS above; the caller appends the tool's arguments and redirections.
std::string ToolUnderStrace(const std::string& straceArgs);

// A game whose messages (about 170 KiB) fill more than two of standard output's 64 KiB buffers,
// and any pipe buffer, long before the first write: 2,000 new anims in each of three types.
void MakeBigGame(const std::string& game);

// True when strace is there and may trace here, for the tests that hold or refuse the run with it.
bool StraceWorks();

// The strace options that inject each of injections ("unlink,unlinkat:error=EIO:when=1"), with
// the calls of every one traced: strace injects only into calls that it traces, so that
// `-e trace=none`, or a trace of other calls, would leave the run untouched.
std::vector<std::string> StraceInjecting(const std::vector<std::string>& injections);
// The same as words of a shell command.
std::string StraceInjectingWords(const std::vector<std::string>& injections);
// How many calls of the name strace's trace (of -o) shows injected.
size_t InjectedCalls(const std::string& trace, const std::string& call);

// True when patch is there, for the tests that apply the tool's diffs with it.
bool PatchWorks();
// True when patch -p1 took the diff in dir.
bool ApplyPatch(const std::string& dir, const std::string& diff);

// A small game that fault cases start from: the nine parameter files of one empty line each (what
// a run writes back unchanged), one new anim of type 1 (a_80_run) and one idle anim (i1_look).
void MakeSmallGame(const ScopedTempDir& dir);
// What the small game's run says and writes, in pieces.
inline const std::string kStart = "Adding standard anims\n";
inline const std::string kRunAdded = "AnimId <a_80_run> \tadded.\n";
inline const std::string kIdleAndEnd = "\n\nAdding idle anims\nAnimId <i1_look> \tadded.\n\nEnd.\n";
inline const std::string kIdleWritten = "\r\n[i1_look]\r\n//new anim\r\n\r\n";
inline const std::string kRunBlock = "[a_80_run]\r\n//new anim\r\n\r\n";
inline const std::string kInitError = "Error during initialization\n";

// A scoped temporary directory that is also the working directory while it lives.
class ScopedWorkDir : public ScopedTempDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();

 private:
  std::string previous;
};

}  // namespace testing_support
