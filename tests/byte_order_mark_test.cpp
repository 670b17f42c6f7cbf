// Byte-order marks at the start of a parameter file or of AddAnims.cfg, through the real binary:
// a UTF-8 mark is no part of the first line and is written back; a UTF-16 or UTF-32 file is
// refused before anything is written.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/test_support.h"

namespace {

using namespace testing_support;
using namespace std::string_literals;

const std::string kUtf8 = "\xEF\xBB\xBF";
const std::string kWalkBlock = "[a_80_walk]\r\nspeed=1.7\r\n\r\n";

// The text in UTF-16, little-endian or big-endian, as Windows tools write it.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string wide;
  for (char c : ascii) wide += bigEndian ? "\0"s + c : c + "\0"s;
  return wide;
}

TEST(ByteOrderMarkTest, Utf8IsReadAndKeptWideIsRefused) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // on top of nine files of one empty line each
    std::string out;
    int status;
    std::map<std::string, std::string> changed;  // every file the run changes, with its bytes
    std::string err = "";
  };
  const std::string wideA = "AddAnims: .\\a_Anims.ini: UTF-16 or UTF-32 text is not supported\n";
  const std::string unreadableA =
      kStart + "AnimParams file can not be read!!! <.\\a_Anims.ini>\n" + kInitError;
  const std::string cfg = "[a_Anims.ini file]\r\nmine.ini\r\n";
  const Case cases[] = {
      {"UTF-8 parameter file: its first block is kept, the mark written back",
       {{"a_Anims.ini", kUtf8 + kWalkBlock}},
       kStart + kRunAdded + kIdleAndEnd,
       0,
       {{"a_Anims.ini", kUtf8 + "\r\n" + kRunBlock + kWalkBlock}, {"IdlAnims.ini", kIdleWritten}}},
      {"UTF-8 parameter file that starts with a comment line",
       {{"a_Anims.ini", kUtf8 + "//mine\r\n" + kWalkBlock}},
       kStart + kRunAdded + kIdleAndEnd,
       0,
       {{"a_Anims.ini", kUtf8 + "//mine\r\n\r\n" + kRunBlock + kWalkBlock},
        {"IdlAnims.ini", kIdleWritten}}},
      {"UTF-8 configuration: its first section header counts, the new file gets no mark",
       {{"AddAnims.cfg", kUtf8 + cfg}},
       kStart + "AnimParams file does not exist!!! <mine.ini>\nCreating a new one.\n" + kRunAdded +
           kIdleAndEnd,
       0,
       {{"mine.ini", "\r\n" + kRunBlock}, {"IdlAnims.ini", kIdleWritten}}},
      {"UTF-16 LE parameter file",
       {{"a_Anims.ini", "\xFF\xFE" + Utf16(kWalkBlock, false)}},
       unreadableA,
       255,
       {},
       wideA},
      {"UTF-16 BE parameter file",
       {{"a_Anims.ini", "\xFE\xFF" + Utf16(kWalkBlock, true)}},
       unreadableA,
       255,
       {},
       wideA},
      {"UTF-32 LE parameter file",
       {{"a_Anims.ini", "\xFF\xFE\0\0"s + "[\0\0\0"s}},
       unreadableA,
       255,
       {},
       wideA},
      {"UTF-32 BE parameter file",
       {{"a_Anims.ini", "\0\0\xFE\xFF"s + "\0\0\0["s}},
       unreadableA,
       255,
       {},
       wideA},
      {"UTF-16 configuration",
       {{"AddAnims.cfg", "\xFF\xFE" + Utf16(cfg, false)}},
       kStart + "Configuration file can not be read!!! <AddAnims.cfg>\n" + kInitError,
       255,
       {},
       "AddAnims: AddAnims.cfg: UTF-16 or UTF-32 text is not supported\n"},
      // The idle set is prepared after the standard files are written.
      {"UTF-16 idle file",
       {{"IdlAnims.ini", "\xFF\xFE" + Utf16("[i1_wait]\r\n\r\n", false)}},
       kStart + kRunAdded + "\n\nAdding idle anims\n" +
           "AnimParams file can not be read!!! <.\\IdlAnims.ini>\n" + kInitError,
       255,
       {{"a_Anims.ini", "\r\n" + kRunBlock}},
       "AddAnims: .\\IdlAnims.ini: UTF-16 or UTF-32 text is not supported\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    MakeSmallGame(dir);
    for (const auto& [name, bytes] : c.files) WriteFileBytes(dir / name, bytes);
    std::map<std::string, std::string> expected = SnapshotFiles(dir.path());
    for (const auto& [name, bytes] : c.changed) expected[name] = bytes;

    const testing_support::ToolResult result = testing_support::RunTool(dir.path());
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ(c.err, result.err);
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ(expected, SnapshotFiles(dir.path()));
  }
}

// The idle ordering swaps blocks of equal key on every run; --check takes that for no change,
// also in an idle file that starts with a mark and has no comment line.
TEST(ByteOrderMarkTest, AnIdleFileWithAMarkSettles) {
  for (const std::string& head : {kUtf8 + "\r\n", kUtf8 + "//c\r\n\r\n"}) {
    SCOPED_TRACE(head);
    ScopedTempDir dir;
    for (const char* name : kParameterFiles) WriteFileBytes(dir / name, "\r\n");
    testing_support::Touch(dir / "actors/sub_anim/i1_look.anm");
    testing_support::Touch(dir / "actors/sub_anim/i01_look.anm");
    testing_support::Touch(dir / "actors/sub_anim/I2_Wave.anm");
    WriteFileBytes(dir / "IdlAnims.ini", head + "[i1_look]\r\n\r\n");
    for (int run = 0; run < 3; ++run) EXPECT_EQ(0, testing_support::RunTool(dir.path()).status);
    const auto written = SnapshotFiles(dir.path());
    EXPECT_EQ(0, written.at("IdlAnims.ini").rfind(head, 0));
    const testing_support::ToolResult check = testing_support::RunTool(dir.path(), {"--check"});
    EXPECT_EQ(kStart + "\n\nAdding idle anims\n\nEnd.\n" +
                  "Would only reorder or lower-case ids in <.\\IdlAnims.ini>\n"
                  "Dry run: no file was written.\n",
              check.out);
    EXPECT_EQ(0, check.status);
    EXPECT_EQ(written, SnapshotFiles(dir.path()));
  }
}

}  // namespace
