/*
 * Checks the CR LF conversions on strings in memory, then reading and writing through
 * RealFileSystem in a scratch directory. The disk tests build real directories, links and FIFOs,
 * because the status returned depends on what a path names. Refused writes are paired with
 * CheckWritable, which must give the same answer as the write itself.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "platform/real_file_system.h"
#include "tests/test_support.h"
#include "tests/text_mode.h"

namespace platform {
namespace {

using testing_support::DecodeTextMode;
using testing_support::EncodeTextMode;
using testing_support::ReadFileBytes;
using testing_support::ScopedWorkDir;
using testing_support::WriteFileBytes;
using testing_support::WriteTextFile;

TEST(TextFileTest, TextModeConversions) {
  // Only a CR directly before a LF goes: in "a\r\r\n" the first CR is followed by another CR and
  // stays, which leaves "a\r\n". The strings with a zero byte carry their length, since a plain
  // literal would end there.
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
  // The writer sizes its buffer by TextModeSize and fills it with PutTextMode, piece after piece.
  for (const std::string text : {"", "\n", "a\n\nb\r", "\n\nx", "abc"}) {
    // The leading '<' plays the part of bytes already written, which must survive. For "a\n\nb\r"
    // the size is 5 + 2 = 7, so the buffer holds 8 bytes and the returned pointer must be exactly
    // its end.
    std::string bytes(1 + TextModeSize(text), '<');
    EXPECT_EQ(&bytes[0] + bytes.size(), PutTextMode(&bytes[1], text)) << text;
    EXPECT_EQ(EncodeTextMode(text).size(), TextModeSize(text)) << text;
    EXPECT_EQ("<" + EncodeTextMode(text), bytes) << text;
  }
}

TEST(TextFileTest, TellsMissingFromUnreadable) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("file", "x\r\n");
  testing_support::MakeDirs("dir");
#ifndef _WIN32
  // Nothing opens the other end, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(0, mkfifo("fifo", 0644));
#endif
  // A directory counts as missing, as do a path below a plain file and a name of 5000 bytes;
  // kUnreadable is for devices and FIFOs.
  struct Case {
    std::string path;
    ReadStatus status;
  } cases[] = {
      {"file", ReadStatus::kOk},
      {"none", ReadStatus::kMissing},
      {"file/below", ReadStatus::kMissing},
      {"dir", ReadStatus::kMissing},
      {std::string(5000, 'n'), ReadStatus::kMissing},
#ifdef _WIN32
      // Windows has no FIFOs; its devices answer to reserved names in every directory.
      {"NUL", ReadStatus::kUnreadable},
#else
      {"fifo", ReadStatus::kUnreadable},
      {"/dev/null", ReadStatus::kUnreadable},
#endif
      {"", ReadStatus::kMissing},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(c.status, ReadTextFile(disk, c.path, &text)) << c.path.substr(0, 20);
  }
  std::string text;
  ReadTextFile(disk, "file", &text);
  EXPECT_EQ("x\n", text);
}

// Permission bits and symbolic links as tests can make them exist on Linux only.
#ifndef _WIN32
TEST(TextFileTest, WritesAtomicallyKeepingModeAndLinks) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  WriteFileBytes("target.ini", "old");
  // 0640 differs from the 0644 that a new file gets below, so a replacement that lost the old mode
  // would show.
  ASSERT_EQ(0, chmod("target.ini", 0640));
  ASSERT_EQ(0, symlink("target.ini", "link.ini"));

  EXPECT_EQ(WriteStatus::kOk, WriteTextFile(disk, "link.ini", "new\n"));
  EXPECT_EQ("new\r\n", ReadFileBytes("target.ini"));
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and hide that a plain file had
  // replaced it.
  ASSERT_EQ(0, lstat("link.ini", &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(0, stat("target.ini", &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);

  // The mask belongs to the whole process, so it is fixed for one write (0666 without 022 gives
  // 0644) and then put back.
  const mode_t mask = umask(022);
  EXPECT_EQ(WriteStatus::kOk, WriteTextFile(disk, "fresh.ini", ""));
  umask(mask);
  ASSERT_EQ(0, stat("fresh.ini", &st));
  EXPECT_EQ(0644u, st.st_mode & 07777);
  EXPECT_FALSE(testing_support::HasTemporaryFile(dir.path()));
}
#endif

TEST(TextFileTest, RefusesBeforeTouchingAnything) {
  ScopedWorkDir dir;
  RealFileSystem disk;
  testing_support::MakeDirs("dir.ini");
  WriteFileBytes("plain", "x");
#ifdef _WIN32
  const char* const device = "NUL";
#else
  ASSERT_EQ(0, mkfifo("fifo.ini", 0644));
  const char* const device = "fifo.ini";
#endif
  // In turn: no name, a directory, something that is no regular file, a parent that does not
  // exist, and a parent that is a plain file.
  for (const char* path : {"", "dir.ini", device, "missing/a.ini", "plain/a.ini"}) {
    EXPECT_EQ(WriteStatus::kCannotOpen, WriteTextFile(disk, path, "x")) << path;
    EXPECT_EQ(WriteStatus::kCannotOpen, disk.CheckWritable(path)) << path;
  }
  EXPECT_EQ(WriteStatus::kOk, disk.CheckWritable("plain"));
  EXPECT_EQ(WriteStatus::kOk, disk.CheckWritable("new.ini"));
  // Asking whether a new file could be written must not leave one behind.
  EXPECT_EQ("<missing>", ReadFileBytes("new.ini"));
  EXPECT_FALSE(testing_support::HasTemporaryFile(dir.path()));
}

}  // namespace
}  // namespace platform
