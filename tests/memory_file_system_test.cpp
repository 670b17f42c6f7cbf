// The disk in memory stands in for the real one in the unit tests above the platform, so on one
// small tree it must answer every call as the real disk of this system does.
#include "tests/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/real_file_system.h"
#include "tests/test_support.h"

namespace testing_support {
namespace {

using platform::FileSystem;

TEST(MemoryFileSystemTest, AnswersAsTheRealDisk) {
  ScopedWorkDir dir;
  platform::RealFileSystem real;
  MemoryFileSystem memory;
  for (const char* file : {"a_Anims.ini", "Mixed.INI", "actors/sub_anim/k1_wave.anm",
                           "actors/sub_anim/K2_WAVE.ANM", "actors/sub_anim/notes.txt"}) {
    WriteFileBytes(file, file);
    memory.AddFile(file, file);
  }
  MakeDirs("dir.ini");
  memory.AddDirectory("dir.ini");

  const auto read = [](FileSystem* disk, const std::string& held) {
    std::string bytes;
    const platform::ReadStatus status = disk->ReadFileBytes(disk->ResolvePath(held), &bytes).status;
    return std::to_string(static_cast<int>(status)) + " " + bytes;
  };
  for (const char* held : {"a_Anims.ini", ".\\A_ANIMS.ini", "mixed.ini", "none.ini", "dir.ini",
                           "a_Anims.ini\\below", "actors\\SUB_ANIM\\k2_wave.anm", ""}) {
    SCOPED_TRACE(held);
    EXPECT_EQ(read(&real, held), read(&memory, held));
  }
  for (const char* path : {"a_Anims.ini", "new.ini", "dir.ini", "missing/a.ini", "a_Anims.ini/x",
                           "actors/sub_anim/new.anm", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(real.CheckWritable(path).status, memory.CheckWritable(path).status);
  }
  for (const char* pattern : {".\\actors\\sub_anim\\*.anm", "actors/sub_anim/*", "actors\\*.anm",
                              ".\\ACTORS\\Sub_Anim\\k*.ANM", "none\\*.anm", "*.ini"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(real.FindEntries(pattern).Strings(), memory.FindEntries(pattern).Strings());
  }
  for (const char* held : {"actors\\sub_anim", "ACTORS", ".", "none", "a_Anims.ini"}) {
    SCOPED_TRACE(held);
    EXPECT_EQ(real.CanSearch(held), memory.CanSearch(held));
  }
  const std::pair<const char*, const char*> pairs[] = {
      {".\\a_Anims.ini", "a_Anims.ini"},
      {"A_ANIMS.INI", "a_Anims.ini"},
      {"actors\\..\\a_Anims.ini", "a_Anims.ini"},
      {"new.ini", "NEW.INI"},
      {"a_Anims.ini", "Mixed.INI"},
      {"new.ini", "other.ini"},
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " " + b);
    EXPECT_EQ(real.SameFile(a, b), memory.SameFile(a, b));
  }
#ifndef _WIN32
  // Windows keeps a held name as it is written, for the system to resolve.
  for (const char* held : {".\\A_ANIMS.ini", "actors\\SUB_ANIM\\K1_WAVE.anm", "none\\x.ini", "/",
                           "actors//sub_anim/"}) {
    SCOPED_TRACE(held);
    EXPECT_EQ(real.ResolvePath(held), memory.ResolvePath(held));
  }
#endif
  // Last, as the real disk's working directory is the process's.
  for (const char* path : {"none", "a_Anims.ini", "actors"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(real.EnterDirectory(path), memory.EnterDirectory(path));
  }
  EXPECT_EQ(read(&real, "sub_anim\\k1_wave.anm"), read(&memory, "sub_anim\\k1_wave.anm"));
  EXPECT_EQ(real.FindEntries("sub_anim\\*.anm").Strings(),
            memory.FindEntries("sub_anim\\*.anm").Strings());
}

}  // namespace
}  // namespace testing_support
