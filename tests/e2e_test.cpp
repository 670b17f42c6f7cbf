// The real binary in a small game tree: its standard output, exit status and files, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>  // chmod, also with MinGW

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/text_file.h"
#include "tests/test_support.h"
#include "tests/text_mode.h"

namespace {

using namespace testing_support;

// Expected files are spelled with plain "\n" and turned into the bytes on disk here, so
// "\n[k1_wave]\n//new anim\n\n" stands for "\r\n[k1_wave]\r\n//new anim\r\n\r\n". Standard output
// is compared without this step, and so are the configuration files, whose bytes must come back as
// they were put in.
std::string Crlf(const std::string& text) { return testing_support::EncodeTextMode(text); }

// The blank and the tab before "added." are both part of the expected text. An empty id gives
// "AnimId <> \tadded.\n", which the case with entries named .anm relies on.
std::string Added(const std::string& id) { return "AnimId <" + id + "> \tadded.\n"; }

// The order counts: the notices are expected in this sequence, the plain types before the
// symmetric ones. IdlAnims.ini is left out because its notice comes later, after the idle header.
const char* const kStandardFiles[8] = {"a_Anims.ini",  "b_Anims.ini",  "c_Anims.ini",
                                       "d_Anims.ini",  "as_Anims.ini", "bs_Anims.ini",
                                       "cs_Anims.ini", "ds_Anims.ini"};

// A run reports the missing standard files together, before the first added anim. Cases whose
// a_Anims.ini is found cut its notice off with substr(Missing("a_Anims.ini").size()), which works
// because that file comes first in kStandardFiles.
std::string AllStandardMissing() {
  std::string text;
  for (const char* name : kStandardFiles) text += Missing(name);
  return text;
}

// The files below root outside the actors tree: the parameter and configuration files.
Files ParameterFiles(const std::string& root) {
  // The keys are paths relative to root with "/" between the parts, in the case they have on disk,
  // so a comparison also catches a file written under a name in other case.
  Files files;
  for (const auto& [path, bytes] : testing_support::SnapshotFiles(root)) {
    // For a file directly in root, find gives npos and substr returns the whole name; for
    // "anims/walk.ini" the result is "anims".
    std::string top = path.substr(0, path.find('/'));
    // Lower case lets the tree copied from Windows, with its "Actors" directory, be left out as
    // well. The cast to unsigned char is needed because tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    for (char& c : top) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (top != "actors") files[path] = bytes;
  }
  return files;
}

// Every standard file as a run with nothing found writes it, the given ones replaced.
Files StandardFiles(const Files& changed) {
  // A type without any anim still gets its file, holding a single line end. The given entries are
  // stored after the defaults, so they replace them or add a name that is not among the eight,
  // such as IdlAnims.ini. They must already be final bytes, since nothing is encoded here. Cases
  // where a standard file is absent or has another name erase it from the result.
  Files files;
  for (const char* name : kStandardFiles) files[name] = "\r\n";
  for (const auto& [name, bytes] : changed) files[name] = bytes;
  return files;
}

// Windows' code for a file that may not be written, a directory among them.
constexpr int kAccessDenied = 5;

// The line of standard error that gives the system's reason for a failure on name: as Linux
// says it, or in the words of this Windows (wine has words of its own) for its error code.
std::string ReasonLine(const std::string& name, const char* onLinux, int onWindows) {
#ifdef _WIN32
  // The cast marks the parameter as used: each platform needs one of the two reasons, and both are
  // passed so that callers need no condition of their own.
  static_cast<void>(onLinux);
  return "AddAnims: " + name + ": " + platform::ErrorText(onWindows) + "\n";
#else
  static_cast<void>(onWindows);
  return "AddAnims: " + name + ": " + onLinux + "\n";
#endif
}

// One run without arguments: the tree is made from anims and before, and the other fields say what
// must come out of it. The comparisons are exact, so a new line in the tool's output has to be
// added to the cases it touches.
struct Case {
  const char* what;
  std::vector<std::string> anims;  // created empty; a name ending in "/" is a directory
  // Written as given, without line end conversion, so a case can hold "\n" or "\r\n" as it needs.
  Files before;                    // files written before the run
  std::string out;
  int status;
  // The whole map is compared, so a file left over outside the actors tree fails the case just as
  // a missing one does.
  Files after;  // every parameter and configuration file after the run
  // Cases that leave this out demand that standard error stays empty.
  std::string err = "";
};

// With sequential, every directory is listed in turn (ADDANIMS_SEQUENTIAL=1): the same bytes.
void RunCase(const Case& c, bool sequential) {
  SCOPED_TRACE(std::string(c.what) + (sequential ? ", sequential" : ""));
  // A fresh directory for each call: the first run changes the tree, and a second run in it would
  // find its anims already listed.
  ScopedTempDir dir;
  for (const std::string& anim : c.anims) {
    // back() needs a name that is not empty. The form with "/" also serves to put a directory
    // where a parameter file belongs, as "c_Anims.ini/" does to make its write fail.
    if (anim.back() == '/') {
      testing_support::MakeDirs(dir / anim);
    } else {
      Touch(dir / anim);
    }
  }
  for (const auto& [name, bytes] : c.before) WriteFileBytes(dir / name, bytes);
  testing_support::RunOptions options;
  options.sequential = sequential;
  const testing_support::ToolResult result = RunTool(dir.path(), {}, options);
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ(c.err, result.err);
  EXPECT_EQ(c.status, result.status);
  EXPECT_EQ(c.after, ParameterFiles(dir.path()));
}

TEST(EndToEndTest, Runs) {
  // It starts with two line ends of its own. After an error text that ends in "Check out file
  // please." without a line end, the first one closes that line and the second leaves the blank
  // line.
  const std::string idleHeader = "\n\nAdding idle anims\n";
  const Case cases[] = {
      // The wrong directory: no source directory at all. Nothing is written, nothing said on
      // standard output, and standard error says why.
      {"no actors directory: the run writes nothing",
       {},
       {},
       "",
       255,
       {},
       "AddAnims: no anim directory here (looked for actors/...): is this the game's working "
       "directory? Nothing was written.\n"},
      {"an actors directory without any source directory: the same",
       {"actors/", "actors/no_sym/"},
       {{"a_Anims.ini", "\r\n[x]\r\n\r\n"}},
       "",
       255,
       {{"a_Anims.ini", "\r\n[x]\r\n\r\n"}},
       "AddAnims: no anim directory here (looked for actors/...): is this the game's working "
       "directory? Nothing was written.\n"},
      {"one source directory, no idle anims: the standard files are written, the run fails",
       {"actors/no_sym/b_50/"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + idleHeader + Missing("IdlAnims.ini"),
       255,
       StandardFiles({}),
       "AddAnims: no .anm file in <.\\actors\\sub_anim>\n"},
      {"the eight standard directories and an empty idle one: the same",
       {"actors/no_sym/a_80/a_80_run.anm", "actors/no_sym/b_50/", "actors/no_sym/c_lie/",
        "actors/no_sym/d_stand/", "actors/symmetry/a_80/", "actors/symmetry/b_50/",
        "actors/symmetry/c_lie/", "actors/symmetry/d_stand/", "actors/sub_anim/"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + Added("a_80_run") + idleHeader +
           Missing("IdlAnims.ini"),
       255,
       StandardFiles({{"a_Anims.ini", Crlf("\n[a_80_run]\n//new anim\n\n")}}),
       "AddAnims: no .anm file in <.\\actors\\sub_anim>\n"},
      {"a single idle anim",
       {"actors/sub_anim/k1_wave.anm"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + idleHeader + Missing("IdlAnims.ini") +
           Added("k1_wave") + "\nEnd.\n",
       0,
       StandardFiles({{"IdlAnims.ini", Crlf("\n[k1_wave]\n//new anim\n\n")}})},
      {"the trailing-s filter looks at the name part in the symmetric types only",
       {"actors/no_sym/a_80/runs.anm", "actors/symmetry/a_80/runs.anm",
        "actors/symmetry/a_80/runS.anm", "actors/symmetry/a_80/run.anm",
        "actors/symmetry/a_80/srun.anm", "actors/symmetry/a_80/walk.s.anm",
        "actors/symmetry/d_stand/walks.anm", "actors/sub_anim/x1_y.anm"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + Added("runs") + Added("run") +
           Added("srun") + idleHeader + Missing("IdlAnims.ini") + Added("x1_y") + "\nEnd.\n",
       0,
       StandardFiles({{"a_Anims.ini", Crlf("\n[runs]\n//new anim\n\n")},
                      {"as_Anims.ini", Crlf("\n[run]\n//new anim\nsymmetric=true\n\n[srun]\n"
                                            "//new anim\nsymmetric=true\n\n")},
                      {"IdlAnims.ini", Crlf("\n[x1_y]\n//new anim\n\n")}})},
      {"an entry named .anm gives the empty id, a directory counts like a file",
       {"actors/no_sym/b_50/.anm", "actors/no_sym/b_50/extra.anm/", "actors/symmetry/b_50/.anm",
        "actors/no_sym/b_50/other.txt", "actors/no_sym/b_50/x.anmx", "actors/sub_anim/.anm"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + Added("") + Added("extra") + Added("") +
           idleHeader + Missing("IdlAnims.ini") + Added("") + "\nEnd.\n",
       0,
       StandardFiles({{"b_Anims.ini", Crlf("\n[]\n//new anim\n\n[extra]\n//new anim\n\n")},
                      {"bs_Anims.ini", Crlf("\n[]\n//new anim\nsymmetric=true\n\n")},
                      {"IdlAnims.ini", Crlf("\n[]\n//new anim\n\n")}})},
      {"a tree copied from Windows resolves ignoring case and keeps its names",
       {"Actors/No_Sym/A_80/A_80_Run.ANM", "Actors/SUB_ANIM/k1_wave.Anm"},
       {{"A_ANIMS.INI", "[a_80_walk]\r\n\r\n"}, {"idlanims.ini", ""}},
       "Adding standard anims\n" + AllStandardMissing().substr(Missing("a_Anims.ini").size()) +
           Added("A_80_Run") + idleHeader + Added("k1_wave") + "\nEnd.\n",
       0,
       [] {
         // The existing files are found although their case differs, so no notice is expected for
         // them, and the results go back under the old names: a_Anims.ini must not appear beside
         // A_ANIMS.INI.
         Files files = StandardFiles({});
         files.erase("a_Anims.ini");
         // The new id keeps the case of its file name and loses the extension, though that is
         // written .ANM. The block that was there gets no "//new anim" line, and the file gains
         // the blank line at its top that it did not have before.
         files["A_ANIMS.INI"] = Crlf("\n[A_80_Run]\n//new anim\n\n[a_80_walk]\n\n");
         files["idlanims.ini"] = Crlf("\n[k1_wave]\n//new anim\n\n");
         return files;
       }()},
#ifndef _WIN32  // Windows names cannot hold control bytes
      {"a name with a control byte is skipped but still counts as found",
       {"actors/no_sym/a_80/aa.anm", "actors/no_sym/a_80/bad\x01name.anm",
        "actors/no_sym/a_80/good.anm", "actors/no_sym/a_80/longer_name_\x1f.anm",
        "actors/no_sym/a_80/zz_longer_\x7f_name.anm", "actors/sub_anim/tab\there.anm"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + Added("aa") +
           "Skipping file with unusable name in <.\\actors\\no_sym\\a_80>\n" + Added("good") +
           "Skipping file with unusable name in <.\\actors\\no_sym\\a_80>\n" +
           "Skipping file with unusable name in <.\\actors\\no_sym\\a_80>\n" + idleHeader +
           Missing("IdlAnims.ini") + "Skipping file with unusable name in <.\\actors\\sub_anim>\n" +
           "\nEnd.\n",
       0,
       StandardFiles({{"a_Anims.ini", Crlf("\n[aa]\n//new anim\n\n[good]\n//new anim\n\n")},
                      {"IdlAnims.ini", "\r\n"}}),
       // Which file, escaped, on standard error.
       "AddAnims: .\\actors\\no_sym\\a_80: unusable name \"bad\\001name.anm\"\n"
       "AddAnims: .\\actors\\no_sym\\a_80: unusable name \"longer_name_\\037.anm\"\n"
       "AddAnims: .\\actors\\no_sym\\a_80: unusable name \"zz_longer_\\177_name.anm\"\n"
       "AddAnims: .\\actors\\sub_anim: unusable name \"tab\\there.anm\"\n"},
#endif
      {"a parameter file that cannot be written does not stop the run, but fails it",
       {"actors/no_sym/c_lie/c_lie_x.anm", "actors/sub_anim/k1_wave.anm", "c_Anims.ini/"},
       {},
       "Adding standard anims\n" + AllStandardMissing() + Added("c_lie_x") +
           "Error during opening file <.\\c_Anims.ini>!!!\nCheck out file please." + idleHeader +
           Missing("IdlAnims.ini") + Added("k1_wave") + "\nEnd.\n",
       255,
       [] {
         // c_Anims.ini is a directory in this case, so it is no file to compare and leaves the
         // expected map. The idle file is in it, because the run must go on past the failed write.
         Files files = StandardFiles({{"IdlAnims.ini", Crlf("\n[k1_wave]\n//new anim\n\n")}});
         files.erase("c_Anims.ini");
         return files;
       }(),
       ReasonLine(".\\c_Anims.ini", "Is a directory", kAccessDenied)},
      {"a header without a value ends the run before anything is written",
       {"actors/no_sym/a_80/a_80_x.anm", "actors/sub_anim/k1_wave.anm"},
       {{"AddAnims.cfg", "[a_Anims.ini file]\r\n"}, {"a_Anims.ini", "[a_80_y]\r\n\r\n"}},
       "Adding standard anims\nSet a valid filename for [a_Anims.ini file] in <AddAnims.cfg>\n"
       "Not well initialized!\nError during initialization\n",
       255,
       {{"AddAnims.cfg", "[a_Anims.ini file]\r\n"}, {"a_Anims.ini", "[a_80_y]\r\n\r\n"}}},
      {"the configuration moves files into a subdirectory",
       {"actors/no_sym/a_80/a_80_x.anm", "actors/sub_anim/k1_wave.anm", "anims/"},
       {{"AddAnims.cfg",
         "[a_Anims.ini file]\r\n.\\Anims\\walk.ini\r\n[IdlAnims.ini "
         "file]\r\n.\\anims\\idle.ini\r\n"},
        {"anims/walk.ini", "//kept\r\n"}},
       "Adding standard anims\n" + AllStandardMissing().substr(Missing("a_Anims.ini").size()) +
           Added("a_80_x") + idleHeader +
           "AnimParams file does not exist!!! <.\\anims\\idle.ini>\n"
           "Creating a new one.\n" +
           Added("k1_wave") + "\nEnd.\n",
       0,
       [] {
         // The type of a_Anims.ini now lives in anims/walk.ini, so no file may turn up under the
         // default name. The seven types without a header in the configuration keep theirs.
         Files files = StandardFiles({});
         files.erase("a_Anims.ini");
         // The configuration says "Anims" while the directory is "anims": the name must resolve to
         // the existing directory and not lead to a second one. The file itself has to come back
         // unchanged.
         files["AddAnims.cfg"] =
             "[a_Anims.ini file]\r\n.\\Anims\\walk.ini\r\n[IdlAnims.ini file]\r\n"
             ".\\anims\\idle.ini\r\n";
         // Text before the first block stays at the top of the file; the new block follows it
         // after a blank line.
         files["anims/walk.ini"] = Crlf("//kept\n\n[a_80_x]\n//new anim\n\n");
         files["anims/idle.ini"] = Crlf("\n[k1_wave]\n//new anim\n\n");
         return files;
       }()},
      {"configured names lose trailing dots and blanks as Windows drops them",
       {"actors/no_sym/a_80/a_80_x.anm", "actors/sub_anim/k1_wave.anm", "anims/"},
       {{"AddAnims.cfg",
         "[a_Anims.ini file]\r\n.\\Anims.\\walk.ini. \r\n[IdlAnims.ini file]\r\nidle.ini  \r\n"},
        {"anims/walk.ini", "//kept\r\n"}},
       "Adding standard anims\n" + AllStandardMissing().substr(Missing("a_Anims.ini").size()) +
           Added("a_80_x") + idleHeader +
           "AnimParams file does not exist!!! <idle.ini  >\nCreating a new one.\n" +
           Added("k1_wave") + "\nEnd.\n",
       0,
       [] {
         // Here the names on disk and in the messages differ: "idle.ini  " is opened and created
         // as idle.ini, while the notice quotes it with its two blanks, as configured.
         Files files = StandardFiles({});
         files.erase("a_Anims.ini");
         files["AddAnims.cfg"] =
             "[a_Anims.ini file]\r\n.\\Anims.\\walk.ini. \r\n[IdlAnims.ini file]\r\nidle.ini  \r\n";
         // ".\Anims.\walk.ini. " loses the dot after the directory as well as the dot and blank at
         // its end, and so reaches the anims/walk.ini that was there; its "//kept" line shows that
         // the file was read and not made anew.
         files["anims/walk.ini"] = Crlf("//kept\n\n[a_80_x]\n//new anim\n\n");
         files["idle.ini"] = Crlf("\n[k1_wave]\n//new anim\n\n");
         return files;
       }()},
      {"two types sharing a file stop the run before anything is written",
       {"actors/sub_anim/k1_wave.anm"},
       {{"AddAnims.cfg", "[c_Anims.ini file]\nshared.ini\n[ds_Anims.ini file]\nshared.ini\n"}},
       "Adding standard anims\n" + Missing("a_Anims.ini") + Missing("b_Anims.ini") +
           "Two anim types share the file <shared.ini> in <AddAnims.cfg>\n"
           "AnimParams file does not exist!!! <shared.ini>\nCreating a new one.\n"
           "Error during initialization\n",
       255,
       {{"AddAnims.cfg", "[c_Anims.ini file]\nshared.ini\n[ds_Anims.ini file]\nshared.ini\n"}}},
  };
  // Both ways of listing directories are held to the same expected text, so output whose order
  // depends on which listing finishes first would fail here.
  for (const Case& c : cases) {
    for (const bool sequential : {false, true}) RunCase(c, sequential);
  }
}

// The nine types as a user sees them: where their anims lie, which file and which configuration
// header they have, whether they are symmetric, and whether they keep the idle order.
struct TypeRow {
  // Relative to the game's directory, with "/" as the test's own file helpers take it.
  const char* directory;
  const char* file;
  const char* header;
  // Blocks added to such a type carry the line "symmetric=true", and an anim whose name part ends
  // in "s" is passed over.
  bool symmetric;
  // Also used as an index, 0 or 1, to keep the idle type's notices apart from the standard ones.
  bool idle;
};
// The idle type must stay last and the others in the order of kStandardFiles: the test below joins
// the expected notices and added lines in the order of these rows.
const TypeRow kTypeRows[9] = {
    {"actors/no_sym/a_80", "a_Anims.ini", "[a_Anims.ini file]", false, false},
    {"actors/no_sym/b_50", "b_Anims.ini", "[b_Anims.ini file]", false, false},
    {"actors/no_sym/c_lie", "c_Anims.ini", "[c_Anims.ini file]", false, false},
    {"actors/no_sym/d_stand", "d_Anims.ini", "[d_Anims.ini file]", false, false},
    {"actors/symmetry/a_80", "as_Anims.ini", "[as_Anims.ini file]", true, false},
    {"actors/symmetry/b_50", "bs_Anims.ini", "[bs_Anims.ini file]", true, false},
    {"actors/symmetry/c_lie", "cs_Anims.ini", "[cs_Anims.ini file]", true, false},
    {"actors/symmetry/d_stand", "ds_Anims.ini", "[ds_Anims.ini file]", true, false},
    {"actors/sub_anim", "IdlAnims.ini", "[IdlAnims.ini file]", false, true},
};

// Each type's directory holds the same three anims, whose order tells the idle order from the
// suffix order, and one of its own, which shows where its blocks went; the run is made with the
// default files, then with every file moved by the configuration.
TEST(EndToEndTest, EveryTypeHasItsDirectoryFileAndHeader) {
  for (const bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "configured files" : "default files");
    ScopedTempDir dir;
    std::string config;
    // Two parts each, because the output is not grouped by type: all standard notices, then all
    // standard added lines, then the idle header, the idle notice and the idle added lines.
    std::string notices[2];  // the standard types', the idle type's
    std::string added[2];
    Files after;
    for (int type = 1; type <= 9; ++type) {
      const TypeRow& row = kTypeRows[type - 1];
      // Type 3, for instance, owns "m3_t". The "m" puts this anim behind the J and k ones in
      // either order, so its block can simply be appended last.
      const std::string own = "m" + std::to_string(type) + "_t";
      // The anims are created in an order that matches none of the expected ones, so the expected
      // sequence has to come from the tool's own sorting.
      for (const std::string& id :
           {std::string("k2_a"), std::string("J5_b"), std::string("k1_Cs"), own})
        Touch(dir / (std::string(row.directory) + "/" + id + ".anm"));
      // Configured names use the backslash, as in a game's own file, and the notice repeats them
      // so; the expected path on disk is written with "/" further down. Type 3 gives "moved\3.ini"
      // and "moved/3.ini".
      const std::string file = configured ? "moved\\" + std::to_string(type) + ".ini" : row.file;
      if (configured) config += std::string(row.header) + "\r\n" + file + "\r\n";
      notices[row.idle] +=
          configured ? "AnimParams file does not exist!!! <" + file + ">\nCreating a new one.\n"
                     : Missing(file);
      const std::string lines = row.symmetric ? "//new anim\nsymmetric=true\n\n" : "//new anim\n\n";
      std::string blocks;
      // The messages and the file differ for idle anims. The messages run J5_b, k1_Cs, k2_a in the
      // case of the file names, while the blocks are in lower case and k2_a comes before k1_cs.
      if (row.idle) {
        added[1] += Added("J5_b") + Added("k1_Cs") + Added("k2_a") + Added(own);
        blocks = "[j5_b]\n" + lines + "[k2_a]\n" + lines + "[k1_cs]\n" + lines;
      } else if (row.symmetric) {
        added[0] += Added("J5_b") + Added("k2_a") + Added(own);
        blocks = "[J5_b]\n" + lines + "[k2_a]\n" + lines;
      } else {
        // The plain types take all four anims, k1_Cs included, and the file has them in the order
        // and case of the messages.
        added[0] += Added("J5_b") + Added("k1_Cs") + Added("k2_a") + Added(own);
        blocks = "[J5_b]\n" + lines + "[k1_Cs]\n" + lines + "[k2_a]\n" + lines;
      }
      // The leading line end is the blank line at the top of a file made anew.
      after[configured ? "moved/" + std::to_string(type) + ".ini" : row.file] =
          Crlf("\n" + blocks + "[" + own + "]\n" + lines);
    }
    if (configured) {
      testing_support::MakeDirs(dir / "moved");
      WriteFileBytes(dir / "AddAnims.cfg", config);
      // The configuration is among the files compared, so the run must leave it as it was.
      after["AddAnims.cfg"] = config;
    }
    const testing_support::ToolResult result = RunTool(dir.path());
    // Every standard set reads its file before the first scan.
    EXPECT_EQ("Adding standard anims\n" + notices[0] + added[0] + "\n\nAdding idle anims\n" +
                  notices[1] + added[1] + "\nEnd.\n",
              result.out);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(after, ParameterFiles(dir.path()));
  }
}

// Every header of the configuration file that lacks its value names itself in the message, which
// the first set's Init prints.
TEST(EndToEndTest, EveryHeaderWithoutAValueStopsTheRun) {
  for (const TypeRow& row : kTypeRows) {
    SCOPED_TRACE(row.header);
    ScopedTempDir dir;
    Touch(dir / "actors/sub_anim/k1_wave.anm");
    // Nothing follows the header, so the file ends where its value should be.
    const std::string config = std::string(row.header) + "\r\n";
    WriteFileBytes(dir / "AddAnims.cfg", config);
    const testing_support::ToolResult result = RunTool(dir.path());
    // The configuration is complained about before the first parameter file is looked at,
    // whichever type the header belongs to, even the idle one. A single notice follows, since the
    // run ends with the first set.
    EXPECT_EQ("Adding standard anims\nSet a valid filename for " + std::string(row.header) +
                  " in <AddAnims.cfg>\n" + Missing("a_Anims.ini") + "Error during initialization\n",
              result.out);
    EXPECT_EQ(255, result.status);
    // No parameter file may have been made, although a_Anims.ini was reported missing. The extra
    // parentheses keep the preprocessor from splitting the macro's argument at the comma inside
    // the braces.
    EXPECT_EQ((Files{{"AddAnims.cfg", config}}), ParameterFiles(dir.path()));
  }
}

// The fallback is a relative path, so without the variable the tests have to be started from the
// directory that holds examples.
const char* ExampleTree() {
  const char* example = std::getenv("ADDANIMS_EXAMPLE");
  return example != nullptr ? example : "examples/game";
}

// The tool works on a copy, which leaves the example as it is for the next run. The expected texts
// below depend on its contents: a new anim or block in the example needs a change here too.
TEST(EndToEndTest, ExampleTreeTwice) {
  ScopedTempDir dir;
  std::filesystem::copy(ExampleTree(), dir.path(), std::filesystem::copy_options::recursive);
  const testing_support::ToolResult first = RunTool(dir.path());
  // The example brings its own a_Anims.ini, so the other seven standard files are the ones
  // reported missing. Its idle file is found under anims, which is why no notice follows the idle
  // header.
  std::string missing;
  for (const char* name : kStandardFiles) {
    if (std::string(name) != "a_Anims.ini") missing += Missing(name);
  }
  EXPECT_EQ("Adding standard anims\n" + missing + Added("a_80_Jump") + Added("a_80_run") +
                Added("b_50_sit") + Added("c_lie_sleep") + Added("d_stand_talk") +
                Added("d_stand_wait") + Added("a_80_turn") + Added("b_50_lean") +
                "\n\nAdding idle anims\n" + Added("i1_look") + Added("k1_wave") + Added("k2_wave") +
                "\nEnd.\n",
            first.out);
  EXPECT_EQ(0, first.status);
  // The comment at the top and the setting speed=2 were there before and must survive; the two new
  // blocks are sorted in ahead of a_80_walk.
  EXPECT_EQ(Crlf("//parameters of the plain a_80 anims\n\n[a_80_Jump]\n//new anim\n\n"
                 "[a_80_run]\n//new anim\n\n[a_80_walk]\n//new anim\nspeed=2\n\n"),
            ReadFileBytes(dir / "a_Anims.ini"));
  // j5_nod was in the file already, as it has no added line above. It keeps loop=1 and ends up
  // between the new blocks, so new ones are merged in and not appended.
  EXPECT_EQ(Crlf("\n[i1_look]\n//new anim\n\n[j5_nod]\n//new anim\nloop=1\n\n"
                 "[k1_wave]\n//new anim\n\n[k2_wave]\n//new anim\n\n"),
            ReadFileBytes(dir / "anims/IdlAnims.ini"));

  // Nothing is new the second time, and no file changes.
  const Files written = ParameterFiles(dir.path());
  // This run reads what the first one wrote. A block written in a form that the tool does not
  // recognise again would show up as a second added line or as changed bytes.
  const testing_support::ToolResult second = RunTool(dir.path());
  EXPECT_EQ("Adding standard anims\n\n\nAdding idle anims\n\nEnd.\n", second.out);
  EXPECT_EQ(0, second.status);
  EXPECT_EQ(written, ParameterFiles(dir.path()));
}

// Faults that need real permissions: as root the run drops to an unprivileged user. Windows has
// no unreadable permission bits (its counterpart locks the file instead).
#ifndef _WIN32
TEST(EndToEndTest, UnreadableFilesFailTheRunAndTouchNothing) {
  // Both files are read during initialization, but at different points: b_Anims.ini fails after
  // a_Anims.ini was looked at, and the configuration before it. The expected output shows this in
  // where the notice for a_Anims.ini stands.
  struct Unreadable {
    const char* file;
    std::string out;
    std::string err;
  } cases[] = {
      {"b_Anims.ini",
       "Adding standard anims\n" + Missing("a_Anims.ini") +
           "AnimParams file can not be read!!! <.\\b_Anims.ini>\n"
           "Error during initialization\n",
       "AddAnims: .\\b_Anims.ini: Permission denied\n"},
      {"AddAnims.cfg",
       "Adding standard anims\nConfiguration file can not be read!!! "
       "<AddAnims.cfg>\nAnimParams file does not exist!!! <.\\a_Anims.ini>\n"
       "Creating a new one.\nError during initialization\n",
       "AddAnims: AddAnims.cfg: Permission denied\n"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedTempDir dir;
    Touch(dir / "actors/no_sym/a_80/a_80_x.anm");
    WriteFileBytes(dir / c.file, "[b_50_x]\r\n\r\n");
    ASSERT_EQ(0, chmod((dir / c.file).c_str(), 0));
    // This comes after the whole tree is made, so that files made by root do not keep the wrong
    // owner and the failure comes from the mode set above.
    testing_support::GiveToUnprivileged(dir.path());
    const Files before = ParameterFiles(dir.path());
    testing_support::RunOptions options;
    // Root reads and writes regardless of permission bits, so without this the run would succeed
    // when the tests are run as root.
    options.unprivileged = true;
    const testing_support::ToolResult result = RunTool(dir.path(), {}, options);
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ(c.err, result.err);
    EXPECT_EQ(255, result.status);
    ASSERT_EQ(0, chmod((dir / c.file).c_str(), 0644));
    EXPECT_EQ(before, ParameterFiles(dir.path()));
  }
}
#endif

TEST(EndToEndTest, AReadOnlyFileIsReportedAndKept) {
  ScopedTempDir dir;
  Touch(dir / "actors/no_sym/d_stand/d_x.anm");
  Touch(dir / "actors/sub_anim/k1_x.anm");
  WriteFileBytes(dir / "d_Anims.ini", "[d_y]\r\n\r\n");
  ASSERT_EQ(0, chmod((dir / "d_Anims.ini").c_str(), 0444));
  testing_support::GiveToUnprivileged(dir.path());
  testing_support::RunOptions options;
  options.unprivileged = true;
  const testing_support::ToolResult result = RunTool(dir.path(), {}, options);
  // The error text has to follow the added line for d_x directly and the idle part has to follow
  // the error: the failed write does not end the run. The notices before that are left to other
  // tests.
  EXPECT_NE(std::string::npos,
            result.out.find(Added("d_x") + "Error during opening file <.\\d_Anims.ini>!!!\n"
                                           "Check out file please.\n\nAdding idle anims\n"))
      << result.out;
  EXPECT_EQ(ReasonLine(".\\d_Anims.ini", "Permission denied", kAccessDenied), result.err);
  EXPECT_EQ(255, result.status);
  // On Linux a file can be replaced by renaming another one over it whatever its own mode, as the
  // directory's permission decides. The old bytes here show that a read-only file is not replaced
  // that way either.
  EXPECT_EQ("[d_y]\r\n\r\n", ReadFileBytes(dir / "d_Anims.ini"));
}

// A file size limit exists on Linux only. Started from a shell, the tool gets SIGXFSZ at its
// default, which would end it at the limit; it ignores the signal itself and goes on.
#ifndef _WIN32
TEST(EndToEndTest, AWriteThatFailsMidwayKeepsTheOldFile) {
  for (const bool ignoredByCaller : {true, false}) {
    SCOPED_TRACE(ignoredByCaller ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
    ScopedTempDir dir;
    Touch(dir / "actors/sub_anim/k1_x.anm");
    // 2 slashes, 4996 letters and 2 bytes of line end make the 5000.
    const std::string old = "//" + std::string(4996, 'o') + "\r\n";  // 5000 bytes
    WriteFileBytes(dir / "a_Anims.ini", old);
    Touch(dir / "actors/no_sym/a_80/a_80_new.anm");
    testing_support::RunOptions options;
    // The new block adds 28 bytes: a blank line (2), "[a_80_new]" and "//new anim" with their line
    // ends (12 each) and a closing blank line (2). That makes 5028, so the write gets most of the
    // way and then fails, while the small idle file stays far below the limit.
    options.fileSizeLimit = 5010;  // the new a_Anims.ini needs more; standard output far less
    options.fileSizeSignalIgnored = ignoredByCaller;
    const testing_support::ToolResult result = RunTool(dir.path(), {}, options);
    // On failure the last 500 bytes of the output are shown, or all of it when it is shorter.
    EXPECT_NE(
        std::string::npos,
        result.out.find("Error during writing file <.\\a_Anims.ini>!!!\nCheck out file please."))
        << result.out.substr(result.out.size() > 500 ? result.out.size() - 500 : 0);
    EXPECT_EQ("AddAnims: .\\a_Anims.ini: File too large\n", result.err);
    EXPECT_EQ(255, result.status);
    EXPECT_EQ(old, ReadFileBytes(dir / "a_Anims.ini"));
    // The run went on after the failed write.
    EXPECT_EQ("\r\n[k1_x]\r\n//new anim\r\n\r\n", ReadFileBytes(dir / "IdlAnims.ini"));
    // The new contents that could not be completed must be cleared away too, not just kept out of
    // the old file.
    EXPECT_FALSE(HasTemporaryFile(dir.path()));
  }
}
#endif

}  // namespace
