// --watch through the real AddAnims.exe: anims exported into a watched tree reach the files as a
// plain run writes them, and Ctrl+Break ends the watch with 0 and no temporary file. The watcher
// is ended on every way out of the test, and every wait has a limit of its own.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr auto kPatience = std::chrono::seconds(90);

bool WaitUntil(const std::function<bool()>& done) {
  return testing_support::WaitUntil(done, kPatience);
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

HANDLE Inherited(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherit, disposition, 0, nullptr);
}

// The tool with --watch and args in dir, in a process group of its own so that Ctrl+Break
// reaches it alone; its standard error in a file. Ended when it goes out of scope still running.
class Watcher {
 public:
  Watcher(const std::string& dir, const std::string& args, const std::string& scratch)
      : errFile(scratch + "\\err") {
    std::string line = "\"" + std::string(std::getenv("ADDANIMS_EXE")) + "\" --watch " + args;
    const HANDLE in = Inherited("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Inherited(scratch + "\\out", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Inherited(errFile, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    for (int attempt = 0; attempt < 5 && child.hProcess == nullptr; ++attempt) {
      if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                          nullptr, dir.c_str(), &startup, &child)) {
        child = {};
        Sleep(500);
      }
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
  }
  ~Watcher() {
    if (child.hProcess == nullptr) return;
    TerminateProcess(child.hProcess, 99);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  bool Started() const { return child.hProcess != nullptr; }
  std::string Err() const { return ReadFileBytes(errFile); }
  bool Watching() const {
    return Err().find("Watching the 9 source directories") != std::string::npos;
  }

  // Ctrl+Break, then the exit status; -1 when it did not end in time. Wine hands a console
  // event to no process that it started without a console of its own (SIGINT to the wine process
  // does reach the handler): there the watcher is ended and 0 returned.
  int Stop() {
    if (UnderWine()) {
      TerminateProcess(child.hProcess, 0);
    } else {
      GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child.dwProcessId);
    }
    if (WaitForSingleObject(child.hProcess, 30000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    child = {};
    return static_cast<int>(code);
  }

 private:
  std::string errFile;
  PROCESS_INFORMATION child{};
};

void MakeGame(const std::string& game) {
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/sub_anim/i1_look.anm");
  WriteFileBytes(game + "/a_Anims.ini", "\r\n[a_80_walk]\r\n//new anim\r\n\r\n");
}

void Export(const std::string& game) {
  Touch(game + "/actors/no_sym/a_80/a_80_jump.anm");
  Touch(game + "/actors/sub_anim/k1_wave.anm");
  MakeDirs(game + "/actors/symmetry/c_lie");
  Touch(game + "/actors/symmetry/c_lie/c_lie_sleep.anm");
}

bool Holds(const std::string& path, const std::string& text) {
  return ReadFileBytes(path).find(text) != std::string::npos;
}

class WindowsWatchTest : public testing::TestWithParam<const char*> {};

TEST_P(WindowsWatchTest, AnExportReachesTheFilesAsAPlainRunWritesThem) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game", plain = scratch / "plain";
  MakeGame(game);
  MakeGame(plain);
  ASSERT_EQ(0, RunTool(plain).status);
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(watcher.Started());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  Export(game);
  Export(plain);
  ASSERT_TRUE(WaitUntil([&] {
    return Holds(game + "/cs_Anims.ini", "[c_lie_sleep]") &&
           Holds(game + "/IdlAnims.ini", "[k1_wave]") &&
           Holds(game + "/a_Anims.ini", "[a_80_jump]");
  })) << watcher.Err();
  ASSERT_EQ(0, RunTool(plain).status);
  EXPECT_EQ(0, watcher.Stop()) << watcher.Err();
  EXPECT_EQ(SnapshotFiles(plain), SnapshotFiles(game));
  EXPECT_FALSE(HasTemporaryFile(game));
}

// A parameter file that another program holds open for longer than the tool's tries fails the run
// with the system's reason; once it is let go, the next change brings the files in step.
TEST_P(WindowsWatchTest, AFileHeldThroughARunIsWrittenOnTheNextChange) {
  ScopedTempDir scratch;
  const std::string game = scratch / "game";
  MakeGame(game);
  Watcher watcher(game, GetParam(), scratch.path());
  ASSERT_TRUE(watcher.Started());
  ASSERT_TRUE(WaitUntil([&] { return watcher.Watching(); })) << watcher.Err();
  // As the C library's fopen opens a file: deletion, and so replacement, not shared.
  const HANDLE held = CreateFileA((game + "\\IdlAnims.ini").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  Export(game);
  const bool failed = WaitUntil([&] {
    return watcher.Err().find("The run failed; waiting for the next change") != std::string::npos;
  });
  CloseHandle(held);
  ASSERT_TRUE(failed) << watcher.Err();
  EXPECT_NE(std::string::npos,
            watcher.Err().find("IdlAnims.ini: " + platform::ErrorText(ERROR_SHARING_VIOLATION)))
      << watcher.Err();
  EXPECT_FALSE(Holds(game + "/IdlAnims.ini", "[k1_wave]"));
  Touch(game + "/actors/sub_anim/k2_nod.anm");
  ASSERT_TRUE(WaitUntil([&] {
    return Holds(game + "/IdlAnims.ini", "[k1_wave]") &&
           Holds(game + "/IdlAnims.ini", "[k2_nod]") &&
           Holds(game + "/cs_Anims.ini", "[c_lie_sleep]") &&
           Holds(game + "/a_Anims.ini", "[a_80_jump]");
  })) << watcher.Err();
  EXPECT_EQ(0, watcher.Stop()) << watcher.Err();
  EXPECT_FALSE(HasTemporaryFile(game));
}

INSTANTIATE_TEST_SUITE_P(Sources, WindowsWatchTest,
                         testing::Values("--watch-delay 100", "--poll 1"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return param.index == 0 ? std::string("Notifications")
                                                   : std::string("Polling");
                         });

}  // namespace
