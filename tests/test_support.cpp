/*
 * Builds the trees that tests run the tool in, reads them back as bytes, and puts together the
 * shell commands that run strace and patch over them. A temporary directory comes first; the
 * writers fill it, creating parent directories on the way, and the snapshot or temporary-file
 * search looks at what a run left. For fault cases, a list of injections becomes strace options,
 * and the trace that results is then searched for the calls that were really injected.
 */
#include "tests/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

ScopedTempDir::ScopedTempDir() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  // create_directory returns false for a name that already exists, so a collision draws another
  // number and a directory of someone else's is never adopted; other errors throw and end the
  // loop.
  for (;;) {
    const fs::path candidate = base / ("addanims-test-" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      location = candidate.string();
      break;
    }
  }
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ec;
  // Tests may take away permissions; give them back so that everything can be removed (Windows
  // deletes no read-only file).
  for (auto it = fs::recursive_directory_iterator(location, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Setting permissions follows a link, which could change a file outside the tree.
    if (it->is_symlink(ec)) continue;
    if (it->is_directory(ec)) {
      // This has to come before the increment, which is what opens the directory: one without read
      // or search permission could not be entered otherwise.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    } else {
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(location, ec);
}

std::string Missing(const std::string& name) {
  return "AnimParams file does not exist!!! <.\\" + name + ">\nCreating a new one.\n";
}

void MakeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) MakeDirs(parent.string());
  // Binary mode keeps "\r\n" and "\n" as given on Windows too, which byte comparisons rely on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Touch(const std::string& path) { WriteFileBytes(path, ""); }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> SnapshotFiles(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_regular_file looks through a link to its target, so links are ruled out separately.
    if (it->is_regular_file(ec) && !it->is_symlink(ec))
      files[fs::relative(it->path(), root).generic_string()] = ReadFileBytes(it->path().string());
  }
  return files;
}

void MakeSmallGame(const ScopedTempDir& dir) {
  for (const char* name : kParameterFiles) WriteFileBytes(dir / name, "\r\n");
  Touch(dir / "actors/no_sym/a_80/a_80_run.anm");
  Touch(dir / "actors/sub_anim/i1_look.anm");
}

void MakeBigGame(const std::string& game) {
  for (int i = 0; i < 2000; ++i) {
    Touch(game + "/actors/no_sym/a_80/a_80_run" + std::to_string(i) + ".anm");
    Touch(game + "/actors/symmetry/b_50/b_50_walk" + std::to_string(i) + ".anm");
    // The first number cycles through 1 to 9 while the second keeps ids distinct: i = 0 gives
    // k1_w0, i = 9 gives k1_w9.
    Touch(game + "/actors/sub_anim/k" + std::to_string(i % 9 + 1) + "_w" + std::to_string(i) +
          ".anm");
  }
}

// Tracing a real command also turns down a strace that is installed but not permitted to trace.
bool StraceWorks() { return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0; }

std::vector<std::string> StraceInjecting(const std::vector<std::string>& injections) {
  std::string traced;
  std::vector<std::string> words;
  for (const std::string& injection : injections) {
    traced += (traced.empty() ? "" : ",") + injection.substr(0, injection.find(':'));
    words.insert(words.end(), {"-e", "inject=" + injection});
  }
  // For "unlink,unlinkat:error=EIO:when=1" the words are -e, trace=unlink,unlinkat, -e and inject=
  // with the whole text.
  words.insert(words.begin(), {"-e", "trace=" + traced});
  return words;
}

// The words are joined unquoted, so an injection must hold no spaces or characters special to the
// shell.
std::string StraceInjectingWords(const std::vector<std::string>& injections) {
  std::string command;
  for (const std::string& word : StraceInjecting(injections))
    command += (command.empty() ? "" : " ") + word;
  return command;
}

size_t InjectedCalls(const std::string& trace, const std::string& call) {
  size_t injected = 0;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // After the pid that -f puts first; a call that another thread interrupted ends on a line of
    // its own ("<... clone3 resumed>").
    const size_t start = line.find_first_not_of("0123456789 ");
    if (start == std::string::npos) continue;
    // The parenthesis keeps "unlink" from matching "unlinkat(". An interrupted call counts once,
    // since its first half does not end in the mark.
    const std::string entered = call + "(", resumed = "<... " + call + " resumed>";
    const std::string mark = " (INJECTED)";
    const bool named = line.compare(start, entered.size(), entered) == 0 ||
                       line.compare(start, resumed.size(), resumed) == 0;
    if (named && line.size() >= mark.size() &&
        line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
      ++injected;
  }
  return injected;
}

bool PatchWorks() { return std::system("patch --version >/dev/null 2>&1") == 0; }

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool ApplyPatch(const std::string& dir, const std::string& diff) {
  const ScopedTempDir elsewhere;
  const std::string file = elsewhere / "run.diff";
  // The diff lies outside dir, so it adds no file to the tree being patched.
  WriteFileBytes(file, diff);
  const std::string command = "cd " + Quoted(dir) + " && patch -p1 -s <" + Quoted(file);
  return std::system(command.c_str()) == 0;
}

// The base class has already made the directory here, and the old working directory is saved
// before the switch.
ScopedWorkDir::ScopedWorkDir() : previous(fs::current_path().string()) { fs::current_path(path()); }

// Runs before the base destructor, so the directory is no longer the working one when it is
// removed.
ScopedWorkDir::~ScopedWorkDir() { fs::current_path(previous); }

std::string AsanOptionsUnderTrace() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Comes last because a later option overrides an earlier one, even if the caller turned leak
  // detection on.
  return (asan != nullptr ? asan + std::string(":") : "") + "detect_leaks=0";
}

std::string ToolUnderStrace(const std::string& straceArgs) {
  // The path is made absolute so that the command still finds the tool after a cd.
  return "env ASAN_OPTIONS=" + Quoted(AsanOptionsUnderTrace()) + " strace -f " + straceArgs + " " +
         Quoted(fs::absolute(std::getenv("ADDANIMS_EXE")).string());
}

bool HasTemporaryFile(const std::string& root) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().find(".AddAnims-") != std::string::npos) return true;
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  // done() is asked before the clock, so it is tried at least once, and once more after the last
  // sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testing_support
