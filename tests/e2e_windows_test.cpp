// The real binary on Windows, where other programs lock files and device names are reserved: the
// Windows counterparts of the permission and FIFO faults that the Linux tests make.
#include <gtest/gtest.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

// Another program's open handle on a file, with the sharing it allows others.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, DWORD access, DWORD share)
      : handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (ok()) CloseHandle(handle);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool ok() const { return handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle;
};

TEST(WindowsEndToEndTest, AFileLockedAgainstReadingFailsTheRunAndTouchesNothing) {
  ScopedTempDir dir;
  Touch(dir / "actors/no_sym/a_80/a_80_x.anm");
  Touch(dir / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(dir / "b_Anims.ini", "[b_50_x]\r\n\r\n");
  const auto before = testing_support::SnapshotFiles(dir.path());
  const testing_support::ToolResult result = [&] {
    HeldOpen lock(dir / "b_Anims.ini", GENERIC_READ, 0);
    EXPECT_TRUE(lock.ok());
    return RunTool(dir.path());
  }();
  EXPECT_EQ("Adding standard anims\n" + Missing("a_Anims.ini") +
                "AnimParams file can not be read!!! <.\\b_Anims.ini>\n"
                "Error during initialization\n",
            result.out);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(before, testing_support::SnapshotFiles(dir.path()));
}

// An editor that keeps the file open may let others read it, even write it, but not replace it.
TEST(WindowsEndToEndTest, AFileThatCannotBeReplacedIsReportedAndKept) {
  struct Lock {
    const char* what;
    DWORD share;
  } cases[] = {
      {"shared for reading", FILE_SHARE_READ},
      {"shared for reading and writing, not deleting", FILE_SHARE_READ | FILE_SHARE_WRITE},
  };
  for (const Lock& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    Touch(dir / "actors/no_sym/d_stand/d_x.anm");
    Touch(dir / "actors/sub_anim/k1_x.anm");
    WriteFileBytes(dir / "d_Anims.ini", "[d_y]\r\n\r\n");
    testing_support::ToolResult predicted;
    const testing_support::ToolResult result = [&] {
      HeldOpen lock(dir / "d_Anims.ini", GENERIC_READ, c.share);
      EXPECT_TRUE(lock.ok());
      // The dry run foresees it, without opening the file to write.
      predicted = RunTool(dir.path(), {"-n"});
      return RunTool(dir.path());
    }();
    EXPECT_NE(std::string::npos,
              result.out.find("AnimId <d_x> \tadded.\nError during opening file <.\\d_Anims.ini>!!!"
                              "\nCheck out file please.\n\nAdding idle anims\n"))
        << result.out;
    EXPECT_EQ(255, result.status);  // the run goes on, and then fails
    EXPECT_NE(std::string::npos,
              predicted.out.find("Error during opening file <.\\d_Anims.ini>!!!\nCheck out file "
                                 "please.\n"))
        << predicted.out;
    EXPECT_EQ(255, predicted.status);
    EXPECT_EQ("[d_y]\r\n\r\n", ReadFileBytes(dir / "d_Anims.ini"));
    EXPECT_FALSE(testing_support::HasTemporaryFile(dir.path()));
  }
}

TEST(WindowsEndToEndTest, ADeviceNameIsUnreadable) {
  ScopedTempDir dir;
  Touch(dir / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(dir / "AddAnims.cfg", "[a_Anims.ini file]\r\nNUL\r\n");
  const testing_support::ToolResult result = RunTool(dir.path());
  EXPECT_EQ(
      "Adding standard anims\nAnimParams file can not be read!!! <NUL>\n"
      "Error during initialization\n",
      result.out);
  EXPECT_EQ(255, result.status);
}

// Files and directories by wide "\\?\" paths, past the 260 characters that the test's own helpers
// stop at.
std::wstring Absolute(const std::wstring& path) {
  wchar_t full[32768];
  const DWORD n = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
  return L"\\\\?\\" + std::wstring(full, n);
}

std::wstring WidePath(const std::string& path) { return std::filesystem::path(path).wstring(); }

void WriteWide(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(Absolute(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadWide(const std::wstring& path) {
  const HANDLE file = CreateFileW(Absolute(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  CloseHandle(file);
  return bytes;
}

// The names in a directory, "." and ".." left out.
std::vector<std::wstring> ListWide(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW record;
  const HANDLE search = FindFirstFileW((Absolute(dir) + L"\\*").c_str(), &record);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = record.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &record));
  FindClose(search);
  return names;
}

// A held name of size characters: directories of 100 characters, then the file name.
std::string LongName(size_t size, const std::string& file) {
  std::string name;
  while (name.size() + file.size() + 101 <= size) name += std::string(100, 'd') + "\\";
  const size_t last = size - name.size() - file.size();
  if (last > 0) name += std::string(last - 1, 'e') + "\\";
  return name + file;
}

// A configured name past 260 characters names a file that is there, and one of 246 names a new
// file: both read and written where they lead, and no temporary file is left.
TEST(WindowsEndToEndTest, LongConfiguredNamesAreReadAndWritten) {
  ScopedTempDir dir;
  Touch(dir / "actors/no_sym/a_80/a_80_x.anm");
  Touch(dir / "actors/sub_anim/k1_x.anm");
  const std::string merged = LongName(300, "a.ini"), written = LongName(246, "b.ini");
  ASSERT_EQ(300u, merged.size());
  ASSERT_EQ(246u, written.size());
  WriteFileBytes(dir / "AddAnims.cfg", "[a_Anims.ini file]\r\n" + merged +
                                           "\r\n[b_Anims.ini file]\r\n" + written + "\r\n");
  std::vector<std::wstring> made;
  for (const std::string& name : {merged, written}) {
    for (size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1)) {
      made.push_back(WidePath(dir / name.substr(0, at)));
      CreateDirectoryW(Absolute(made.back()).c_str(), nullptr);
    }
  }
  WriteWide(WidePath(dir / merged), "[a_80_old]\r\n\r\n");
  const testing_support::ToolResult result = RunTool(dir.path());
  EXPECT_EQ(0, result.status) << result.out;
  EXPECT_EQ(std::string::npos, result.out.find("Error")) << result.out;
  EXPECT_EQ("\r\n[a_80_old]\r\n\r\n[a_80_x]\r\n//new anim\r\n\r\n",
            ReadWide(WidePath(dir / merged)));
  EXPECT_EQ("\r\n", ReadWide(WidePath(dir / written)));
  for (const std::string& name : {merged, written}) {
    const std::wstring wide = WidePath(dir / name);
    const std::wstring parent = wide.substr(0, wide.find_last_of(L"\\/"));
    EXPECT_EQ(1u, ListWide(parent).size());
    DeleteFileW(Absolute(wide).c_str());
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(Absolute(*it).c_str());
}

// Under code page 932 the second byte of a two-byte character is "\\" in 表, "S" in ゴ and "A" in
// ア: none of them splits a path, ends a name in "s" or is lower-cased.
TEST(WindowsEndToEndTest, DoubleByteNamesKeepTheirBytes) {
  if (GetACP() != 932) GTEST_SKIP() << "needs the ANSI code page 932 (a Japanese locale)";
  ScopedTempDir dir;
  const std::wstring root = WidePath(dir.path());
  Touch(dir / "actors/no_sym/a_80/a_80_x.anm");
  MakeDirs(dir / "actors/symmetry/a_80");
  MakeDirs(dir / "actors/sub_anim");
  MakeDirs(dir / "anims");
  WriteWide(root + L"\\actors\\symmetry\\a_80\\a_80_\u30b4.anm", "");
  WriteWide(root + L"\\actors\\sub_anim\\k1_\u30a2\u30a4.anm", "");
  WriteFileBytes(dir / "AddAnims.cfg",
                 "[a_Anims.ini file]\r\nanims\\\x88\xea\x97\x97\x95\x5c.ini\r\n");
  WriteWide(root + L"\\anims\\\u4e00\u89a7\u8868.ini", "[a_80_y]\r\nname=\x83\x41\r\n\r\n");
  WriteFileBytes(dir / "IdlAnims.ini", "[i1_look]\r\n\r\n");
  const testing_support::ToolResult result = RunTool(dir.path());
  std::string missing;
  for (const char* name : {"b", "c", "d", "as", "bs", "cs", "ds"})
    missing += testing_support::Missing(std::string(name) + "_Anims.ini");
  EXPECT_EQ("Adding standard anims\n" + missing + "AnimId <a_80_x> \tadded.\n" +
                "AnimId <a_80_\x83\x53> \tadded.\n\n\nAdding idle anims\n"
                "AnimId <k1_\x83\x41\x83\x43> \tadded.\n\nEnd.\n",
            result.out);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("\r\n[a_80_x]\r\n//new anim\r\n\r\n[a_80_y]\r\nname=\x83\x41\r\n\r\n",
            ReadWide(root + L"\\anims\\\u4e00\u89a7\u8868.ini"));
  EXPECT_EQ(std::vector<std::wstring>{L"\u4e00\u89a7\u8868.ini"}, ListWide(root + L"\\anims"));
  EXPECT_EQ("\r\n[a_80_\x83\x53]\r\n//new anim\r\nsymmetric=true\r\n\r\n",
            ReadFileBytes(dir / "as_Anims.ini"));
  EXPECT_EQ("\r\n[i1_look]\r\n\r\n[k1_\x83\x41\x83\x43]\r\n//new anim\r\n\r\n",
            ReadFileBytes(dir / "IdlAnims.ini"));
}

// A game below dir/<wide name>: one new anim, the idle anim, every parameter file new.
void MakeWideGame(const std::wstring& game) {
  for (const wchar_t* sub : {L"\\actors\\no_sym\\a_80", L"\\actors\\sub_anim"})
    std::filesystem::create_directories(std::filesystem::path(game + sub));
  WriteWide(game + L"\\actors\\no_sym\\a_80\\a_80_x.anm", "");
  WriteWide(game + L"\\actors\\sub_anim\\k1_x.anm", "");
}

// -l and --diff name a directory of the ANSI code page by its bytes, as Linux prints its names:
// each byte once, a trail byte "\\" kept, "\\" between the components of -l and "/" in the diff.
void ExpectNamesKeepTheirBytes(const std::wstring& wide, const std::string& ansi) {
  ScopedTempDir dir;
  MakeWideGame(WidePath(dir.path()) + L"\\" + wide);
  std::string list;
  for (const char* name : {"a", "b", "c", "d", "as", "bs", "cs", "ds", "Idl"})
    list += ansi + "\\" + name + (std::string(name) == "Idl" ? "Anims.ini\n" : "_Anims.ini\n");
  const testing_support::ToolResult listed = RunTool(dir.path(), {"-l", "-n", "-C", ansi});
  EXPECT_EQ(list, listed.out);
  EXPECT_EQ(0, listed.status);
  const testing_support::ToolResult diff = RunTool(dir.path(), {"--diff", ansi});
  EXPECT_EQ(0, diff.status);
  EXPECT_EQ(0u, diff.rawOut.find("--- /dev/null\n+++ b/" + ansi +
                                 "/a_Anims.ini\n@@ -0,0 +1,4 @@\n"
                                 "+\r\n+[a_80_x]\r\n+//new anim\r\n+\r\n"))
      << diff.rawOut;
}

TEST(WindowsEndToEndTest, AnsiNamesKeepTheirBytesInListAndDiff) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252";
  ExpectNamesKeepTheirBytes(L"jeu_\u00e9", "jeu_\xe9");
}

// 表 is 0x95 0x5C in code page 932: its second byte is no separator. (Not at the end of an
// argument, where the C library's parser of the command line would take it for an escape.)
TEST(WindowsEndToEndTest, DoubleByteNamesKeepTheirBytesInListAndDiff) {
  if (GetACP() != 932) GTEST_SKIP() << "needs the ANSI code page 932 (a Japanese locale)";
  ExpectNamesKeepTheirBytes(L"\u8868_x", "\x95\x5c_x");
  ExpectNamesKeepTheirBytes(L"jeu_\u30a2", "jeu_\x83\x41");
}

// Under code page 1252 ア and イ have no bytes, and ā and Ω only a best fit (a, O): each would
// become an id that no file has, and ア and イ the same one. Such a name is skipped as unusable.
TEST(WindowsEndToEndTest, NamesTheCodePageLacksAreSkipped) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252 (a Western locale)";
  ScopedTempDir dir;
  const std::wstring root = WidePath(dir.path());
  MakeDirs(dir / "actors/no_sym/a_80");
  Touch(dir / "actors/sub_anim/i1_x.anm");
  for (const wchar_t* name :
       {L"a_80_\u30a2", L"a_80_\u30a4", L"a_80_\u0101", L"a_80_\u03a9", L"a_80_\u00e9"})
    WriteWide(root + L"\\actors\\no_sym\\a_80\\" + name + L".anm", "");
  const testing_support::ToolResult result = RunTool(dir.path(), {"-q"});
  const std::string skipped = "Skipping file with unusable name in <.\\actors\\no_sym\\a_80>\n";
  // -q leaves out the run's frame, not the skips.
  EXPECT_EQ(skipped + skipped + skipped + skipped, result.out);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("\r\n[a_80_\xe9]\r\n//new anim\r\n\r\n", ReadFileBytes(dir / "a_Anims.ini"));
}

}  // namespace

namespace {

// A folder whose name the code page cannot hold, as a drop of it on AddAnims.exe hands it on in
// UTF-16: refused, not entered by its best fit (under 1252 "Ωgame" would be "Ogame", another
// game); the folders beside it still run.
TEST(WindowsEndToEndTest, AFolderOutsideTheCodePageIsRefusedNotBestFitted) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the ANSI code page 1252";
  ScopedTempDir dir;
  const std::wstring root = WidePath(dir.path());
  for (const std::wstring& game : {root + L"\\\u03a9game", root + L"\\Ogame"}) {
    std::filesystem::create_directories(std::filesystem::path(game + L"\\actors\\sub_anim"));
    WriteWide(game + L"\\actors\\sub_anim\\k1_x.anm", "");
  }
  const std::string refused =
      "AddAnims: cannot enter directory '?game': its name holds a character that the code page "
      "lacks\n";
  struct Case {
    Args args;
    std::vector<std::wstring> wide;
    std::string err;
    bool ogameWritten;
  };
  const std::vector<Case> cases = {
      {{}, {L"\u03a9game"}, refused, false},
      {{"-n"}, {L"\u03a9game"}, refused, false},
      {{"Ogame"}, {L"\u03a9game"}, "==> Ogame <==\n==> ?game <==\n" + refused, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::filesystem::remove_all(std::filesystem::path(root + L"\\Ogame\\IdlAnims.ini"));
    RunOptions options;
    options.wideArgs = c.wide;
    const ToolResult result = RunTool(dir.path(), c.args, options);
    EXPECT_EQ(c.err, result.err);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ(c.ogameWritten,
              std::filesystem::exists(std::filesystem::path(root + L"\\Ogame\\IdlAnims.ini")));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(root + L"\\\u03a9game\\IdlAnims.ini")));
  }
}

// --checkout on Windows: a batch file through cmd.exe and a program started directly each get
// the read-only files that the run would change; a name that cmd.exe cannot take whole is refused
// before the batch file runs.
TEST(WindowsEndToEndTest, CheckoutMakesReadOnlyFilesWritableFirst) {
  struct Case {
    const char* name;
    std::string command;
    std::string logged;  // what the batch file logs
  };
  const Case cases[] = {
      {"a batch file with a blank in its name", "'check out.bat' edit", "edit\r\na_Anims.ini\r\n"},
      {"a program started directly", "attrib -r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    MakeSmallGame(dir);
    WriteFileBytes(dir / "check out.bat",
                   "@echo off\r\n:next\r\nif \"%~1\"==\"\" goto :eof\r\n"
                   "echo %~1>>checkout.log\r\nattrib -r \"%~1\" >nul\r\nshift\r\ngoto next\r\n");
    ASSERT_TRUE(SetFileAttributesA((dir / "a_Anims.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    const ToolResult result = RunTool(dir.path(), {"-q", "--checkout", c.command});
    EXPECT_EQ(0, result.status) << result.out << result.err;
    EXPECT_EQ("\r\n" + kRunBlock, ReadFileBytes(dir / "a_Anims.ini"));
    EXPECT_EQ(c.logged.empty() ? "<missing>" : c.logged, ReadFileBytes(dir / "checkout.log"));
  }
}

TEST(WindowsEndToEndTest, CheckoutRefusesANameThatCmdCannotTakeWhole) {
  ScopedTempDir dir;
  MakeSmallGame(dir);
  WriteFileBytes(dir / "AddAnims.cfg", "[a_Anims.ini file]\r\n100%.ini\r\n");
  WriteFileBytes(dir / "100%.ini", "\r\n");
  WriteFileBytes(dir / "check.bat", "@echo %*>>checkout.log\r\n");
  ASSERT_TRUE(SetFileAttributesA((dir / "100%.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  const Files before = SnapshotFiles(dir.path());
  const ToolResult result = RunTool(dir.path(), {"-q", "--checkout", "check.bat"});
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(0u, result.err.rfind("AddAnims: checkout command failed (", 0)) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("): check.bat\n")) << result.err;
  EXPECT_EQ(before, SnapshotFiles(dir.path()));
  SetFileAttributesA((dir / "100%.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
