// Hostile input through the real binary: each case gets its message or its documented behaviour,
// its exit status, and changes no file but the ones it names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;
using namespace std::string_literals;

// Bytes of every value but those that would begin a header or a comment line, end the text
// (Ctrl-Z) or pair into a line end: all of it is stray text that the reader drops.
std::string Garbage(size_t size) {
  std::string bytes;
  uint32_t state = 12345;
  while (bytes.size() < size) {
    state = state * 1103515245u + 12345u;
    char c = static_cast<char>(state >> 16);
    if (c == '\x1a' || c == '\r') continue;
    if ((bytes.empty() || bytes.back() == '\n') && (c == '[' || c == '/')) continue;
    bytes += c;
  }
  return bytes;
}

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

struct HostileCase {
  const char* name;
  std::function<void(const ScopedTempDir&)> setup;  // on top of MakeSmallGame
  std::string out;
  int status;
  std::map<std::string, std::string> changed;  // every file the run changes, with its new bytes
  // A file that cannot be read or written gets a line on standard error with the system's
  // reason: the file's name and the reason as Linux gives it (Windows says it in words of its own).
  std::string failed = "";
  std::string reason = "";
};

// Standard error as the case expects it.
void ExpectReason(const HostileCase& c, const std::string& err) {
  if (c.failed.empty()) {
    EXPECT_EQ("", err);
    return;
  }
  const std::string prefix = "AddAnims: " + c.failed + ": ";
#ifdef _WIN32
  EXPECT_EQ(0u, err.rfind(prefix, 0)) << err;
  EXPECT_LT(prefix.size() + 1, err.size()) << err;
  EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
#else
  EXPECT_EQ(prefix + c.reason + "\n", err);
#endif
}

std::string Config(const std::string& aValue) { return "[a_Anims.ini file]\r\n" + aValue + "\r\n"; }

std::vector<HostileCase> Cases() {
  const std::string wideLine(10 * 1024 * 1024, 'X');
  const std::string wideId = "a_80_" + std::string(100000 - 7, 'L');
  const std::string bracketLines = Repeat("[\r\n", 1000);
  const std::string full = kStart + kRunAdded + kIdleAndEnd;
  return {
      {"binary garbage is stray text",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "a_Anims.ini", Garbage(64 * 1024));
       },
       full,
       0,
       {{"a_Anims.ini", "\r\n" + kRunBlock}, {"IdlAnims.ini", kIdleWritten}}},
      {"a 10 MB parameter line is kept whole",
       [=](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "a_Anims.ini",
                                         "[a_80_walk]\r\n" + wideLine + "\r\n\r\n");
       },
       full,
       0,
       {{"a_Anims.ini",
         "\r\n" + kRunBlock + "[a_80_walk]\r\n" + std::string(wideLine.size(), 'x') + "\r\n\r\n"},
        {"IdlAnims.ini", kIdleWritten}}},
      {"a file of only \"[\" lines is one block of the empty id",
       [=](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "a_Anims.ini", bracketLines);
       },
       full,
       0,
       {{"a_Anims.ini", "\r\n[]\r\n" + Repeat("[\r\n", 999) + "\r\n" + kRunBlock},
        {"IdlAnims.ini", kIdleWritten}}},
      {"NUL bytes are bytes of their line",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "a_Anims.ini",
                                         "//a\0b\r\n[a_80_w\0lk]\r\nsp\0Eed=2\r\n\r\n"s);
       },
       full,
       0,
       {{"a_Anims.ini", "//a\0b\r\n\r\n"s + kRunBlock + "[a_80_w\0lk]\r\nsp\0eed=2\r\n\r\n"s},
        {"IdlAnims.ini", kIdleWritten}}},
      {"a header of 100,000 characters keeps its whole id",
       [=](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "a_Anims.ini", "[" + wideId + "]\r\nk=1\r\n\r\n");
       },
       full,
       0,
       {{"a_Anims.ini", "\r\n[" + wideId + "]\r\nk=1\r\n\r\n" + kRunBlock},
        {"IdlAnims.ini", kIdleWritten}}},
      {"Ctrl-Z ends the text",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(
             d / "a_Anims.ini", "[a_80_walk]\r\nspeed=2\r\n\x1a\r\n[a_80_gone]\r\nx=1\r\n\r\n");
       },
       full,
       0,
       {{"a_Anims.ini", "\r\n" + kRunBlock + "[a_80_walk]\r\nspeed=2\r\n\r\n"},
        {"IdlAnims.ini", kIdleWritten}}},
      {"a configured directory is missing and cannot be written",
       [](const ScopedTempDir& d) {
         testing_support::MakeDirs(d / "subdir");
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config("subdir"));
       },
       kStart + "AnimParams file does not exist!!! <subdir>\nCreating a new one.\n" + kRunAdded +
           "Error during opening file <subdir>!!!\nCheck out file please." + kIdleAndEnd,
       255,
       {{"IdlAnims.ini", kIdleWritten}},
       "subdir",
       "Is a directory"},
#ifndef _WIN32
      // Blanks at the end of a name go, as on Windows (where the system strips them itself, and
      // what is left leads out of the game): a name of blanks alone is none.
      {"a configured name of blanks alone names no file",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config("   "));
       },
       kStart + "AnimParams file does not exist!!! <   >\nCreating a new one.\n" + kRunAdded +
           "Error during opening file <   >!!!\nCheck out file please." + kIdleAndEnd,
       255,
       {{"IdlAnims.ini", kIdleWritten}},
       "   ",
       "No such file or directory"},
#endif
      {"a configured file in a missing directory is missing and cannot be written",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config("nowhere\\a.ini"));
       },
       kStart + "AnimParams file does not exist!!! <nowhere\\a.ini>\nCreating a new one.\n" +
           kRunAdded + "Error during opening file <nowhere\\a.ini>!!!\nCheck out file please." +
           kIdleAndEnd,
       255,
       {{"IdlAnims.ini", kIdleWritten}},
       "nowhere\\a.ini",
       "No such file or directory"},
#ifndef _WIN32  // FIFOs, symlinks and /dev exist on Linux only
      {"a configured device is not read",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config("/dev/full"));
       },
       kStart + "AnimParams file can not be read!!! </dev/full>\n" + kInitError,
       255,
       {},
       "/dev/full",
       "Not a regular file"},
      {"a configured FIFO is not read and does not hang the run",
       [](const ScopedTempDir& d) {
         ASSERT_EQ(mkfifo((d / "pipe.ini").c_str(), 0644), 0);
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config(".\\pipe.ini"));
       },
       kStart + "AnimParams file can not be read!!! <.\\pipe.ini>\n" + kInitError,
       255,
       {},
       ".\\pipe.ini",
       "Not a regular file"},
      {"a dangling symlink and the file it points at are one file",
       [](const ScopedTempDir& d) {
         ASSERT_EQ(symlink("target.ini", (d / "link.ini").c_str()), 0);
         testing_support::WriteFileBytes(
             d / "AddAnims.cfg", Config("link.ini") + "[b_Anims.ini file]\r\ntarget.ini\r\n");
       },
       kStart + "Two anim types share the file <link.ini> in <AddAnims.cfg>\n" +
           "AnimParams file does not exist!!! <link.ini>\nCreating a new one.\n" + kInitError,
       255,
       {}},
      {"two default names that are one file through a link, with no configuration",
       [](const ScopedTempDir& d) {
         ASSERT_EQ(unlink((d / "b_Anims.ini").c_str()), 0);
         ASSERT_EQ(symlink("a_Anims.ini", (d / "b_Anims.ini").c_str()), 0);
       },
       kStart +
           "Two anim types share one file: <.\\a_Anims.ini> and <.\\b_Anims.ini> are one file "
           "through a link\n" +
           kInitError,
       255,
       {}},
#endif
      {"a directory named AddAnims.cfg is a configuration that cannot be read",
       [](const ScopedTempDir& d) { testing_support::MakeDirs(d / "AddAnims.cfg"); },
       kStart + "Configuration file can not be read!!! <AddAnims.cfg>\n" + kInitError,
       255,
       {},
       "AddAnims.cfg",
       "Is a directory"},
      {"a configured name with a NUL byte names no file",
       [](const ScopedTempDir& d) {
         testing_support::WriteFileBytes(d / "AddAnims.cfg", Config("other.ini\0x"s));
       },
       kStart + "AnimParams file does not exist!!! <other.ini\0x>\nCreating a new one.\n"s +
           kRunAdded + "Error during opening file <other.ini\0x>!!!\nCheck out file please."s +
           kIdleAndEnd,
       255,
       {{"IdlAnims.ini", kIdleWritten}},
       "other.ini\0x"s,
       "Invalid argument"},
#ifndef _WIN32
      {"a configuration file that is a FIFO is not read",
       [](const ScopedTempDir& d) { ASSERT_EQ(mkfifo((d / "AddAnims.cfg").c_str(), 0644), 0); },
       kStart + "Configuration file can not be read!!! <AddAnims.cfg>\n" + kInitError,
       255,
       {},
       "AddAnims.cfg",
       "Not a regular file"},
#endif
  };
}

TEST(HostileInputTest, EachGetsItsMessageAndChangesOnlyItsFiles) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    MakeSmallGame(dir);
    c.setup(dir);
    std::map<std::string, std::string> expected = testing_support::SnapshotFiles(dir.path());
    for (const auto& [name, bytes] : c.changed) expected[name] = bytes;

    const testing_support::ToolResult result = testing_support::RunTool(dir.path());
    EXPECT_EQ(c.out, result.out);
    ExpectReason(c, result.err);
    EXPECT_EQ(c.status, result.status);
    const std::map<std::string, std::string> after = testing_support::SnapshotFiles(dir.path());
    EXPECT_EQ(expected.size(), after.size());
    for (const auto& [name, bytes] : expected) {
      const auto found = after.find(name);
      ASSERT_NE(after.end(), found) << name << " is gone";
      // Compared as a bool: a failure must not print 10 MB.
      EXPECT_TRUE(found->second == bytes)
          << name << " has other bytes (" << found->second.size() << " for " << bytes.size()
          << "): " << found->second.substr(0, 200);
    }
  }
}

}  // namespace

namespace {

#ifndef _WIN32
// A parameter file that is a symlink to a file not there yet: the file is made where the link
// points, and the link stays (replacing it would remove the artist's link).
TEST(HostileInputTest, DanglingSymlinkGetsItsTargetMade) {
  ScopedTempDir dir;
  MakeSmallGame(dir);
  std::remove((dir / "a_Anims.ini").c_str());
  testing_support::MakeDirs(dir / "shared");
  ASSERT_EQ(symlink("shared/a.ini", (dir / "a_Anims.ini").c_str()), 0);

  const testing_support::ToolResult result = testing_support::RunTool(dir.path());
  EXPECT_EQ(kStart + "AnimParams file does not exist!!! <.\\a_Anims.ini>\nCreating a new one.\n" +
                kRunAdded + kIdleAndEnd,
            result.out);
  EXPECT_EQ(0, result.status);
  struct stat link;
  ASSERT_EQ(lstat((dir / "a_Anims.ini").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "shared/a.ini"), "\r\n" + kRunBlock);
}

// A parameter file larger than a string can hold (a sparse file of 5 EB behind a link) is one
// that cannot be read, in a real run and a dry one: no abort, nothing written.
TEST(HostileInputTest, AFileTooLargeForAStringCannotBeRead) {
  ScopedTempDir dir, elsewhere;
  MakeSmallGame(dir);
  // A file system that takes a file of that size: the test's own, or a tmpfs. Out of the game,
  // which the snapshot reads.
  std::string huge;
  for (const std::string& place :
       {elsewhere / "huge.ini", "/dev/shm/addanims-huge-" + std::to_string(getpid()) + ".ini"}) {
    const int fd = open(place.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) continue;
    const bool sized = ftruncate(fd, static_cast<off_t>(5) << 60) == 0;
    close(fd);
    if (sized) {
      huge = place;
      break;
    }
    std::remove(place.c_str());
  }
  if (huge.empty()) GTEST_SKIP() << "no file system here takes a sparse file of 5 EB";
  std::remove((dir / "a_Anims.ini").c_str());
  ASSERT_EQ(symlink(huge.c_str(), (dir / "a_Anims.ini").c_str()), 0);
  const testing_support::Files before = testing_support::SnapshotFiles(dir.path());
  for (const testing_support::Args& args : {testing_support::Args{}, {"-n"}}) {
    const testing_support::ToolResult result = testing_support::RunTool(dir.path(), args);
    EXPECT_EQ(kStart + "AnimParams file can not be read!!! <.\\a_Anims.ini>\n" + kInitError +
                  (args.empty() ? "" : "Dry run: no file was written.\n"),
              result.out);
    EXPECT_EQ("AddAnims: .\\a_Anims.ini: File too large\n", result.err);
    EXPECT_EQ(255, result.status);
    EXPECT_EQ(before, testing_support::SnapshotFiles(dir.path()));
  }
  std::remove(huge.c_str());
}
#endif

}  // namespace
