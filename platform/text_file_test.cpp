#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/test_support.h"

namespace platform {
namespace {

using testing_support::ReadFileBytes;
using testing_support::ScopedWorkDir;
using testing_support::WriteFileBytes;

TEST(TextFileTest, TextModeConversions) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\rb\r\n", "a\rb\n"},
      {"a\r\r\n", "a\r\n"},
      {"a\r", "a\r"},
      {"a\x1a\r\nb", "a"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, DecodeTextMode(c.bytes)) << c.bytes;
  EXPECT_EQ("a\r\n\r\nb\r", EncodeTextMode("a\n\nb\r"));
}

TEST(TextFileTest, TellsMissingFromUnreadable) {
  ScopedWorkDir dir;
  WriteFileBytes("file", "x\r\n");
  testing_support::MakeDirs("dir");
  ASSERT_EQ(0, mkfifo("fifo", 0644));
  struct Case {
    std::string path;
    ReadStatus status;
  } cases[] = {
      {"file", ReadStatus::kOk},
      {"none", ReadStatus::kMissing},
      {"file/below", ReadStatus::kMissing},
      {"dir", ReadStatus::kMissing},
      {std::string(5000, 'n'), ReadStatus::kMissing},
      {"fifo", ReadStatus::kUnreadable},
      {"/dev/null", ReadStatus::kUnreadable},
      {"", ReadStatus::kMissing},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(c.status, ReadTextFile(c.path, &text)) << c.path.substr(0, 20);
  }
  std::string text;
  ReadTextFile("file", &text);
  EXPECT_EQ("x\n", text);
}

bool LeftoverTemporaryFiles(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(".AddAnims-", 0) == 0) return true;
  }
  return false;
}

TEST(TextFileTest, WritesAtomicallyKeepingModeAndLinks) {
  ScopedWorkDir dir;
  WriteFileBytes("target.ini", "old");
  ASSERT_EQ(0, chmod("target.ini", 0640));
  ASSERT_EQ(0, symlink("target.ini", "link.ini"));

  EXPECT_EQ(WriteStatus::kOk, WriteTextFile("link.ini", "new\n"));
  EXPECT_EQ("new\r\n", ReadFileBytes("target.ini"));
  struct stat st;
  ASSERT_EQ(0, lstat("link.ini", &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(0, stat("target.ini", &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);

  const mode_t mask = umask(022);
  EXPECT_EQ(WriteStatus::kOk, WriteTextFile("fresh.ini", ""));
  umask(mask);
  ASSERT_EQ(0, stat("fresh.ini", &st));
  EXPECT_EQ(0644u, st.st_mode & 07777);
  EXPECT_FALSE(LeftoverTemporaryFiles(dir.path()));
}

TEST(TextFileTest, RefusesBeforeTouchingAnything) {
  ScopedWorkDir dir;
  testing_support::MakeDirs("dir.ini");
  WriteFileBytes("plain", "x");
  ASSERT_EQ(0, mkfifo("fifo.ini", 0644));
  for (const char* path : {"", "dir.ini", "fifo.ini", "missing/a.ini", "plain/a.ini"}) {
    EXPECT_EQ(WriteStatus::kCannotOpen, WriteTextFile(path, "x")) << path;
    EXPECT_EQ(WriteStatus::kCannotOpen, CheckWritable(path)) << path;
  }
  EXPECT_EQ(WriteStatus::kOk, CheckWritable("plain"));
  EXPECT_EQ(WriteStatus::kOk, CheckWritable("new.ini"));
  EXPECT_EQ("<missing>", ReadFileBytes("new.ini"));
  EXPECT_FALSE(LeftoverTemporaryFiles(dir.path()));
}

}  // namespace
}  // namespace platform
