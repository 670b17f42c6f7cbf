// Runs that meet the limits and the rules of a Linux system: an address-space limit, a sticky
// directory, a working directory longer than a path may be. Each gets its message and its exit
// status, and every file holds its old bytes or its new ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

TEST(IntegrityTest, OutOfMemoryIsReportedAndKeepsTheFiles) {
  ScopedTempDir dir;
  Touch(dir / "actors/sub_anim/i1_x.anm");
  RunOptions options;
  // The tool's own start needs well under 10 MB of address space here; reading, ordering and
  // writing an 11 MB file needs far more than 40.
  options.memoryLimit = 40ll << 20;
  if (RunTool(dir.path(), {"-n"}, options).status != 0)
    GTEST_SKIP() << "the tool needs more address space to start (a sanitized build)";
  std::string big;
  for (int i = 0; i < 400000; ++i) {
    char block[32];
    std::snprintf(block, sizeof block, "[a_80_%07d]\r\nspeed=1\r\n\r\n", i);
    big += block;
  }
  WriteFileBytes(dir / "a_Anims.ini", big);
  Touch(dir / "actors/no_sym/a_80/a_80_new.anm");
  const ToolResult result = RunTool(dir.path(), {}, options);
  EXPECT_EQ("AddAnims: out of memory\n", result.err);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(big, ReadFileBytes(dir / "a_Anims.ini"));
  EXPECT_FALSE(HasTemporaryFile(dir.path()));
}

// A shared drop: a sticky directory that anyone may write, holding root's a_Anims.ini that anyone
// may write too. Only its owner, the directory's or root may rename over it, so another user's
// run cannot replace it, and a dry run or a check must say so as the run does.
TEST(IntegrityTest, AStickyDirectoryRefusesAnotherUsersReplacement) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of two users";
  const std::string old = "[a_80_walk]\r\n\r\n";
  const std::string refused =
      "AnimId <a_80_run> \tadded.\nError during opening file <.\\a_Anims.ini>!!!\n"
      "Check out file please.\n";
  for (const char* arg : {"", "-n", "--check"}) {
    SCOPED_TRACE(arg);
    ScopedTempDir dir;
    Touch(dir / "game/actors/no_sym/a_80/a_80_run.anm");
    Touch(dir / "game/actors/sub_anim/i1_x.anm");
    testing_support::GiveToUnprivileged(dir.path());
    ASSERT_EQ(0, chown((dir / "game").c_str(), 0, 0));
    ASSERT_EQ(0, chmod((dir / "game").c_str(), 01777));
    WriteFileBytes(dir / "game/a_Anims.ini", old);
    ASSERT_EQ(0, chmod((dir / "game/a_Anims.ini").c_str(), 0666));
    RunOptions options;
    options.unprivileged = true;
    const ToolResult result = RunTool(
        dir / "game", *arg ? std::vector<std::string>{arg} : std::vector<std::string>{}, options);
    EXPECT_NE(std::string::npos, result.out.find(refused)) << result.out;
    EXPECT_EQ(255, result.status);
    EXPECT_EQ(old, ReadFileBytes(dir / "game/a_Anims.ini"));
  }
}

// A source directory that is there but cannot be listed to its end: its type's file is neither
// written nor pruned, the run says why on standard error and fails, also as a dry run or a check.
// Listed without error, the same tree gets a_80_run and keeps a_80_walk.
const std::string kWalk = "\r\n[a_80_walk]\r\n//new anim\r\n\r\n";

void MakeListedTree(const ScopedTempDir& dir) {
  WriteFileBytes(dir / "a_Anims.ini", kWalk);
  Touch(dir / "actors/no_sym/a_80/a_80_walk.anm");
  Touch(dir / "actors/no_sym/a_80/a_80_run.anm");
  Touch(dir / "actors/sub_anim/i1_x.anm");
}

const char* const kListingCases[] = {"", "-n", "--check", "--prune", "--orphans"};

void ExpectUnlisted(const ScopedTempDir& dir, const std::string& arg, const ToolResult& result,
                    const std::string& reason) {
  EXPECT_EQ("AddAnims: cannot list directory '.\\actors\\no_sym\\a_80': " + reason + "\n",
            result.err);
  EXPECT_EQ(0, result.out.rfind("Adding standard anims\n", 0)) << result.out;
  EXPECT_EQ(std::string::npos, result.out.find("a_80")) << result.out;
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(kWalk, ReadFileBytes(dir / "a_Anims.ini"));
  // The other types go on.
  const bool written = arg.empty() || arg == "--prune";
  EXPECT_EQ(written ? "\r\n[i1_x]\r\n//new anim\r\n\r\n" : "<missing>",
            ReadFileBytes(dir / "IdlAnims.ini"));
}

TEST(IntegrityTest, ADirectoryThatCannotBeReadIsAnError) {
  for (const std::string arg : kListingCases) {
    SCOPED_TRACE(arg);
    ScopedTempDir dir;
    MakeListedTree(dir);
    testing_support::GiveToUnprivileged(dir.path());
    ASSERT_EQ(0, chmod((dir / "actors/no_sym/a_80").c_str(), 0));
    RunOptions options;
    options.unprivileged = true;
    const ToolResult result =
        RunTool(dir.path(), arg.empty() ? std::vector<std::string>{} : std::vector{arg}, options);
    ASSERT_EQ(0, chmod((dir / "actors/no_sym/a_80").c_str(), 0755));
    ExpectUnlisted(dir, arg, result, "Permission denied");
  }
}

// The listing stops on a read error after the directory was opened (strace makes its first
// getdents64 fail): counted as empty, the directory would let --prune remove a_80_walk.
TEST(IntegrityTest, AListingThatStopsOnAnErrorIsAnError) {
  if (!testing_support::StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
  for (const std::string arg : kListingCases) {
    SCOPED_TRACE(arg);
    ScopedTempDir dir, scratch;
    MakeListedTree(dir);
    std::string command =
        "cd '" + dir.path() + "' && " +
        testing_support::ToolUnderStrace(
            "-qq -o '" + scratch / "trace" + "' -P '" + dir.path() + "/actors/no_sym/a_80' " +
            testing_support::StraceInjectingWords({"getdents64:error=EIO:when=1"}));
    command += " " + arg;
    command += " >'" + scratch / "out" + "' 2>'" + scratch / "err" + "'";
    const int status = std::system(command.c_str());
    ToolResult result;
    result.out = ReadFileBytes(scratch / "out");
    result.err = ReadFileBytes(scratch / "err");
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ExpectUnlisted(dir, arg, result, "Input/output error");
    EXPECT_NE(0u, testing_support::InjectedCalls(ReadFileBytes(scratch / "trace"), "getdents64"));
  }
}

// Writes bytes to name in the directory dirFd, or reads them back: a path from the root would
// be longer than the system takes.
void WriteAt(int dirFd, const char* name, const std::string& bytes) {
  const int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(fd, bytes.data(), bytes.size()));
  close(fd);
}

std::string ReadAt(int dirFd, const char* name) {
  const int fd = openat(dirFd, name, O_RDONLY);
  if (fd < 0) return "<missing>";
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

TEST(IntegrityTest, AWorkingDirectoryLongerThanAPathReplacesItsFiles) {
  ScopedTempDir dir;
  // Twenty directories of 250 bytes: over 5,000 bytes below the temporary directory, entered one
  // -C at a time.
  const std::string part(250, 'd');
  std::vector<std::string> args;
  int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(0, mkdirat(fd, part.c_str(), 0755));
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
    args.insert(args.end(), {"-C", part});
  }
  for (const char* sub : {"actors", "actors/no_sym", "actors/no_sym/a_80", "actors/sub_anim"})
    ASSERT_EQ(0, mkdirat(fd, sub, 0755));
  WriteAt(fd, "actors/no_sym/a_80/a_80_run.anm", "");
  WriteAt(fd, "actors/sub_anim/i1_x.anm", "");
  WriteAt(fd, "a_Anims.ini", "//kept\r\n");
  const ToolResult result = RunTool(dir.path(), args);
  EXPECT_EQ(std::string::npos, result.out.find("Error")) << result.out;
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("//kept\r\n\r\n[a_80_run]\r\n//new anim\r\n\r\n", ReadAt(fd, "a_Anims.ini"));
  EXPECT_EQ("\r\n[i1_x]\r\n//new anim\r\n\r\n", ReadAt(fd, "IdlAnims.ini"));
  close(fd);
  // rm walks a tree of any depth, where a path from the root would be too long.
  EXPECT_EQ(0, std::system(("rm -rf '" + dir.path() + "/" + part + "'").c_str()));
}

}  // namespace
