/*
 * Drives AnimParamsFile over an in-memory disk and console and compares the exact bytes and
 * messages that come out. ReadAndWrite builds new surroundings and a new set for each call and
 * runs Init, then AddAnim, then Write, so a second pass knows only the bytes handed to it.
 * Expected texts are written with plain line feeds and pass through Crlf before they meet the
 * disk's bytes. Tests about refused writes, or about blocks left out of a large set, build the set
 * themselves, because they need to plant faults or stop before Write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "platform/text_file.h"
#include "tests/memory_file_system.h"
#include "tests/text_mode.h"

namespace animparams {
namespace {

// Both fields are taken after Write, so printed holds the messages of Init, AddAnim and Write
// together, in the order they were said.
struct Pass {
  std::string printed;
  std::string written;  // the file's bytes afterwards
};

// One Init and Write of the set of type over a file holding input (nullptr: no file).
Pass ReadAndWrite(int32_t type, const std::string* input,
                  const std::vector<std::string>& found = {}) {
  // This must be the name that Init opens for the type. Under another name the input would go
  // unread and the messages for a missing file would appear in printed.
  const std::string name = type == Idl  ? "IdlAnims.ini"
                           : type == AS ? "as_Anims.ini"
                                        : "a_Anims.ini";
  testing_support::MemorySurroundings io;
  if (input != nullptr) io.disk.AddFile(name, *input);
  AnimParamsFile set(io.disk, io.console);
  set.Init(type);
  // The loop copies each id, so whatever AddAnim does to its argument leaves found as it was.
  for (std::string id : found) set.AddAnim(id);
  set.Write();
  Pass pass;
  pass.printed = io.Said();
  pass.written = io.disk.Bytes(name);
  return pass;
}

// Keeps NUL bytes inside a literal. Building a string from a plain pointer would stop at the first
// one, cutting "[a_80_r\0n]" to "[a_80_r".
template <size_t N>
std::string WithNul(const char (&text)[N]) {
  // N counts the literal's closing NUL, which is not part of the text.
  return std::string(text, N - 1);
}

std::string Crlf(const std::string& text) { return testing_support::EncodeTextMode(text); }

TEST(ParamFileTest, ReadsAndRewritesTheFormat) {
  const std::string line70 = "Speed=" + std::string(64, 'X');
  // The capital stands in the last place, so the expected "z" shows that lowering reaches the end
  // of a long line.
  const std::string line126 = std::string(125, 'y') + "Z";
  const std::string line63 = std::string(63, 'q');  // a multiple of 63 before its line feed
  const std::string line200 = std::string(200, '#');
  std::string manyLines, manyLinesOut;
  for (int i = 0; i < 40; ++i) {
    manyLines += "Key" + std::to_string(i) + "=V\n";
    manyLinesOut += "key" + std::to_string(i) + "=v\n";
  }
  // An empty line ends a block; a new header does not. In the merging row "[a_80_Walk]" is
  // therefore an ordinary line of the a_80_run block and is lowered like one, while a real header
  // of this type keeps its case.
  struct Case {
    const char* what;
    int32_t type;
    std::string input;   // as on disk
    // The comments come first, then one empty line, then the blocks, each closed by an empty line.
    // The separating line stays when there are no comments, which is why an empty file turns into
    // a single line feed.
    std::string output;  // with line feeds; CR LF on disk
  } cases[] = {
      {"empty file", A, "", "\n"},
      {"comments move to the top in file order", A,
       "//First\r\n\r\n[a_80_run]\r\n//new "
       "anim\r\n\r\n//Second\r\n[a_80_jump]\r\nX=1\r\n\r\n//Third",
       "//First\n//Second\n//Third\n\n[a_80_jump]\nx=1\n\n[a_80_run]\n//new anim\n\n"},
      {"stray lines and an indented header are dropped", A,
       "junk\n;semi\n\n\n [a_80_skip]\nkept=no\n/kept comment\n[a_80_run]\nv=1\n\n\n",
       "/kept comment\n\n[a_80_run]\nv=1\n\n"},
      {"blocks without an empty line between them merge", A,
       "[a_80_run]\nA=1\n[a_80_Walk]\nB=2\n\n", "\n[a_80_run]\na=1\n[a_80_walk]\nb=2\n\n"},
      {"a last block line beginning with / is also a comment", A, "[a_80_run]\nx=1\n//End Note\n",
       "//end note\n\n[a_80_run]\nx=1\n//end note\n\n"},
      {"a last line without its line feed gets one", A, "//Top\n[a_80_run]\n//Tail",
       "//Top\n//tail\n\n[a_80_run]\n//tail\n\n"},
      {"a last line of one character is kept", A, "[a_80_run]\nx", "\n[a_80_run]\nx\n\n"},
      {"a header at the end of the file", A, "[a_80_run]", "\n[a_80_run]\n\n"},
      {"a header without its bracket loses its last character", A, "[a_80_run", "\n[a_80_ru]\n\n"},
      {"header forms", A,
       "[a_80_run] note\n\n[a_80_hop\n\n[my anim]\n\n[ walk]\n\n[]\n\n[\n\n[a_80_x]]\n\n",
       "\n[]\n\n[ walk]\n\n[a_80_ho]\n\n[my anim]\n\n[a_80_run]\n\n[a_80_x]]\n\n"},
      {"a lone carriage return stays part of the line", A, "[a_80_run]\nx=1\ry\r\n\r\n",
       "\n[a_80_run]\nx=1\ry\n\n"},
      {"a header with a carriage return before its line feed is scanned", A,
       "[a b]\r\r\nv=1\r\n\r\n", "\n[]\nv=1\n\n"},
      {"Ctrl-Z ends the text", A, "[a_80_run]\r\nx=1\r\n\x1a[a_80_hop]\r\n\r\n",
       "\n[a_80_run]\nx=1\n\n"},
      {"the first of two blocks with one id stays", A, "[a_80_run]\nx=1\n\n[A_80_RUN]\ny=2\n\n",
       "\n[a_80_run]\nx=1\n\n"},
      {"long lines are kept whole", A,
       "[a_80_run]\n" + line70 + "\n" + line126 + "\n" + line63 + "\n" + line200 + "\nafter=1\n\n",
       "\n[a_80_run]\nspeed=" + std::string(64, 'x') + "\n" + std::string(125, 'y') + "z\n" +
           line63 + "\n" + line200 + "\nafter=1\n\n"},
      {"a block keeps any number of lines", A, "[a_80_run]\n" + manyLines + "\n",
       "\n[a_80_run]\n" + manyLinesOut + "\n"},
      {"NUL bytes are ordinary", A, WithNul("[a_80_r\0n]\nx\0Y\n\0z\n\n"),
       WithNul("\n[a_80_r\0n]\nx\0y\n\0z\n\n")},
      {"a long comment is kept whole", A, "/" + std::string(300, 'C') + "\n",
       "/" + std::string(300, 'C') + "\n\n"},
      {"idle blocks are lowered by later scans", Idl, "[K2_Wave]\n\n[k1_wave]\n\n[J5_Nod]\n\n",
       "\n[j5_nod]\n\n[k1_wave]\n\n[k2_wave]\n\n"},
      {"idle blocks with equal keys: the later one goes first", Idl, "[i01_look]\n\n[i1_look]\n\n",
       "\n[i1_look]\n\n[i01_look]\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pass first = ReadAndWrite(c.type, &c.input);
    // The file exists and no anim is added, so dropped lines and duplicate blocks must pass
    // without a message.
    EXPECT_EQ("", first.printed);
    EXPECT_EQ(Crlf(c.output), first.written);
    // What Write produced comes back unchanged.
    if (c.type != Idl) {
      // Idle sets are left out because equal keys change places on each read: i01_look, i1_look
      // comes back as i1_look, i01_look, and another pass would turn them round again.
      const Pass second = ReadAndWrite(c.type, &first.written);
      EXPECT_EQ(first.written, second.written);
    }
  }
}

TEST(ParamFileTest, MergesAFileWithAnimsFromDisk) {
  const std::string input = "[a_80_Walk]\r\nspeed=2\r\n\r\n";
  // a_80_walk matches the file's a_80_Walk ignoring case, so only a_80_hop is reported, and the
  // block keeps the file's spelling and its speed line.
  const Pass pass = ReadAndWrite(AS, &input, {"a_80_walk", "a_80_hop"});
  EXPECT_EQ("AnimId <a_80_hop> \tadded.\n", pass.printed);
  // A block added to an AS set gets a symmetric line besides its comment; one added to an A set
  // gets the comment alone, as MissingFileIsCreated shows.
  EXPECT_EQ(Crlf("\n[a_80_hop]\n//new anim\nsymmetric=true\n\n[a_80_Walk]\nspeed=2\n\n"),
            pass.written);

  // The idle file written before is read back: all three are duplicates now.
  const std::string idle =
      "\r\n[J5_Nod]\r\n//new anim\r\n\r\n[k1_wave]\r\n//new anim\r\n\r\n"
      "[k2_wave]\r\n//new anim\r\n\r\n";
  const Pass again = ReadAndWrite(Idl, &idle, {"K2_Wave", "k1_wave", "J5_Nod"});
  EXPECT_EQ("", again.printed);
  EXPECT_EQ(Crlf("\n[j5_nod]\n//new anim\n\n[k1_wave]\n//new anim\n\n[k2_wave]\n//new anim\n\n"),
            again.written);
}

TEST(ParamFileTest, MissingFileIsCreated) {
  const Pass pass = ReadAndWrite(A, nullptr, {"a_80_run"});
  EXPECT_EQ(
      "AnimParams file does not exist!!! <.\\a_Anims.ini>\nCreating a new one.\n"
      "AnimId <a_80_run> \tadded.\n",
      pass.printed);
  EXPECT_EQ(Crlf("\n[a_80_run]\n//new anim\n\n"), pass.written);
}

TEST(ParamFileTest, ADirectoryOfTheNameIsMissingAndCannotBeWritten) {
  testing_support::MemorySurroundings io;
  io.disk.AddDirectory("a_Anims.ini");
  AnimParamsFile set(io.disk, io.console);
  // A directory under the name counts as a missing file, so Init still succeeds and the failure
  // shows only at Write.
  EXPECT_TRUE(set.Init(A));
  EXPECT_FALSE(set.Write());
  // The memory disk tells no reason, so none follows on standard error.
  EXPECT_EQ(
      "AnimParams file does not exist!!! <.\\a_Anims.ini>\nCreating a new one.\n"
      "Error during opening file <.\\a_Anims.ini>!!!\nCheck out file please.",
      io.Said());
}

// Each way in which the disk refuses a write has its message; the file keeps its bytes, and the
// set may be written again.
TEST(ParamFileTest, AWriteThatFailsSaysHowAndKeepsTheFile) {
  using Fault = testing_support::MemoryFileSystem::Fault;
  struct Case {
    const char* what;
    Fault fault;
    // Where the fault is planted, which need not be the file: "." refuses on behalf of the
    // directory that holds it.
    const char* path;
    std::string message;
  } cases[] = {
      {"a read-only file", Fault::kCannotOpen, "a_Anims.ini", "Error during opening file"},
      {"a directory that takes no file", Fault::kCannotOpen, ".", "Error during opening file"},
      {"a full disk", Fault::kCannotWrite, "a_Anims.ini", "Error during writing file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::MemorySurroundings io;
    io.disk.AddFile("a_Anims.ini", "[a_80_walk]\r\n\r\n");
    // Planted before Init, which must still succeed: these faults touch writing, not reading.
    io.disk.Fail(c.path, c.fault);
    AnimParamsFile set(io.disk, io.console);
    ASSERT_TRUE(set.Init(A));
    std::string id = "a_80_run";
    set.AddAnim(id);
    // Said hands over the text so far and clears it. Without this call the "added" message would
    // stand before the one expected from Write.
    io.Said();
    EXPECT_FALSE(set.Write());
    EXPECT_EQ(c.message + " <.\\a_Anims.ini>!!!\nCheck out file please.", io.Said());
    // Still ready to write: the second write meets the disk again, not "Not well initialized!".
    EXPECT_FALSE(set.Write());
    EXPECT_EQ(c.message + " <.\\a_Anims.ini>!!!\nCheck out file please.", io.Said());
    EXPECT_EQ("[a_80_walk]\r\n\r\n", io.disk.Bytes("a_Anims.ini"));
  }
}

// Lines of the kinds a hand-edited file holds, to build random files from.
std::string RandomLine(std::mt19937& random) {
  // Repeated entries weight the draw: empty lines come up more often and close blocks, and a
  // second "[a_80_walk]" makes duplicate ids likelier.
  static const char* const kinds[] = {
      "[a_80_walk]",
      "[A_80_Run]",
      "[b_50_sit_01]",
      "[x]",
      "[]",
      "[my anim]",
      "[a_80_hop",
      "[a] tail",
      "//comment",
      "/C",
      "speed=2",
      "Symmetric=TRUE",
      "",
      "",
      "",
      " [indented]",
      "junk",
      "\x1a",
      "key=\r",
      "[a_80_walk]",
      "\t",
      "[",
  };
  std::string line = kinds[random() % (sizeof kinds / sizeof kinds[0])];
  // One line in eight grows by 0 to 199 copies of one character. On a header they land behind the
  // bracket, and an empty line may stop being empty.
  if (random() % 8 == 0) line += std::string(random() % 200, "aZ_9 "[random() % 5]);
  return line;
}

// A large set's bytes: the head, then each block that is not left out, in text mode. The file is
// already as a run writes it, so the expected bytes are those of its blocks that stay.
TEST(ParamFileTest, ALargeSetsBytesAreItsTextInTextMode) {
  const std::string head = "\xEF\xBB\xBF//made by hand\r\n//second comment\r\n\r\n";
  std::string input = head, expected = head;
  // More blocks than a 16-bit index can number.
  const int blocks = 70001;
  for (int i = 0; i < blocks; ++i) {
    // Starting at 1000000 keeps each number at seven digits, so the ids have one length and their
    // text order is their numeric order.
    std::string block = "[a_80_walk_" + std::to_string(1000000 + i) + "]\r\n";
    if (i % 3 != 0) block += "speed=" + std::to_string(i) + "\r\n//note\r\n";
    block += "\r\n";
    input += block;
    // Must choose the same blocks as leftOut below: multiples of 7 and the last one. A block that
    // goes takes its closing empty line with it.
    if (i % 7 != 0 && i != blocks - 1) expected += block;
  }
  testing_support::MemorySurroundings io;
  io.disk.AddFile("a_Anims.ini", input);
  AnimParamsFile set(io.disk, io.console);
  ASSERT_TRUE(set.Init(A));
  // The flags below go by position, so they match the loop's i only if each block was read as one
  // entry.
  ASSERT_EQ(static_cast<size_t>(blocks), set.Size());
  std::vector<bool> leftOut(set.Size(), false);
  for (size_t i = 0; i < leftOut.size(); i += 7) leftOut[i] = true;
  leftOut.back() = true;
  set.LeaveOut(leftOut);
  const std::string bytes = set.RenderBytes();
  // Not EXPECT_EQ: its diff of two strings of megabytes takes more memory than a machine has.
  const size_t differ =
      std::mismatch(expected.begin(), expected.end(), bytes.begin(), bytes.end()).first -
      expected.begin();
  // mismatch stops at the end of the shorter string, so differ is within both sizes and neither
  // substr can throw, even when one string is a prefix of the other.
  EXPECT_TRUE(expected == bytes) << "sizes " << expected.size() << " and " << bytes.size()
                                 << ", first difference at " << differ << ": "
                                 << expected.substr(differ, 40) << " / "
                                 << bytes.substr(differ, 40);
  // Block 0 is left out, since 0 is a multiple of 7, so block 1000001 must follow the head
  // directly, with the mark and both comments kept.
  EXPECT_EQ(
      0u, bytes.find("\xEF\xBB\xBF//made by hand\r\n//second comment\r\n\r\n[a_80_walk_1000001]"));
}

TEST(ParamFileTest, WhatWriteProducedComesBackUnchanged) {
  // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    std::string input;
    const int lines = static_cast<int>(random() % 30);
    for (int i = 0; i < lines; ++i) input += RandomLine(random) + (random() % 3 ? "\r\n" : "\n");
    // Only the line feed goes, so an input that ended in CR LF now ends in a lone carriage return.
    if (random() % 4 == 0 && !input.empty()) input.pop_back();  // no final line feed
    const int32_t type = random() % 2 ? A : AS;
    const Pass first = ReadAndWrite(type, &input);
    const Pass second = ReadAndWrite(type, &first.written);
    // Nothing is said about what the first pass makes of the input, only that a second pass leaves
    // it alone. The round and the input are printed because the lines are random.
    ASSERT_EQ(first.written, second.written) << "round " << round << ", input:\n" << input;
  }
}

}  // namespace
}  // namespace animparams
