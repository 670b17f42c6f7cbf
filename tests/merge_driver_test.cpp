// --merge through the real binary: as git's merge driver on scratch repositories, and on plain
// files, with its exit statuses.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// In UTF-8, and put before the text of a file. Only ours has it in the case below, and the merged
// file must begin with it.
const std::string kMark = "\xEF\xBB\xBF";

// Text with every line feed a CR LF, as the files hold it.
std::string Crlf(const std::string& text) {
  // Takes text with bare line feeds only: one that already follows a CR would get a second CR.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

#ifndef _WIN32
// Git runs the driver on Linux; Windows runs the plain-file cases.
bool GitWorks() { return std::system("git --version >/dev/null 2>&1") == 0; }

// Keeps the shell from splitting or expanding the text. The text itself must hold no single quote,
// which would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A scratch repository whose parameter files merge through the tool.
class GitRepo {
 public:
  // The environment variable ADDANIMS_EXE must name the tool. The branch is named here because the
  // tests check out master by name, whatever git's default is. The name and email are needed for
  // commits, as Git shuts out the user's own settings.
  GitRepo() {
    // Made absolute because git starts the driver from inside the scratch repository, where a
    // relative path would lead elsewhere.
    const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
    Git("init -q -b master");
    Git("config user.email artist@example.com");
    Git("config user.name Artist");
    Git("config merge.addanims.name " + Quoted("AddAnims parameter files"));
    // Git fills in the files of the base, ours and theirs and then the path in the repository,
    // which is the order BASE OURS THEIRS PATH that --merge takes.
    Git("config merge.addanims.driver " + Quoted(exe + " --merge %O %A %B %P"));
    // A pattern without a slash matches at any depth, so "anims/idle_Anims.ini" goes through the
    // driver as well. IdlAnims.ini has no underscore and needs a line of its own. The first Commit
    // adds this file along with the rest.
    WriteFileBytes(dir / ".gitattributes",
                   "*_Anims.ini merge=addanims\nIdlAnims.ini merge=addanims\n");
  }
  // Runs git in the repository; its exit status.
  int Git(const std::string& args) const {
    // The machine's and the user's settings stay out of the scratch repository.
    const std::string command = "cd " + Quoted(dir.path()) +
                                " && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git " +
                                args + " >/dev/null 2>&1";
    // std::system gives a wait status, not the exit status, so it has to be unpacked. A command
    // ended by a signal gives -1, which equals no status the tests expect.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Something must have changed since the last commit, because git commit fails when there is
  // nothing to record. Each side of a GitCase therefore differs from its base.
  void Commit(const std::string& message) const {
    ASSERT_EQ(0, Git("add -A"));
    ASSERT_EQ(0, Git("commit -q -m " + Quoted(message)));
  }
  std::string operator/(const std::string& name) const { return dir / name; }
  const std::string& path() const { return dir.path(); }

 private:
  ScopedTempDir dir;
};

// One three-way merge of a single file. The texts are the exact bytes on disk, line ends included,
// so the comparison also covers CR LF.
struct GitCase {
  const char* name;
  const char* file;
  std::string base, ours, theirs;  // the file on each side
  int status;                      // git merge's: 0 merged, 1 a conflict left
  std::string merged;
  // Last and with a default, so that the cases that need no configuration can leave it out.
  std::string config = "";  // AddAnims.cfg at the top of the repository
};

// Each text is a whole file: an empty first line, then blocks that each end in a blank line, so
// files are built by adding blocks together. Where both sides add different blocks at one place,
// the expected order shows which comes first. In the case with markers inside one block, jog comes
// from ours and jump from theirs without conflict, and only the lines of a_80_walk differ, so the
// status is 1 and the markers stand below that block's header.
std::vector<GitCase> GitCases() {
  const std::string walk = "[a_80_walk]\n//new anim\n\n";
  const std::string jump = "[a_80_jump]\n//new anim\n\n";
  const std::string jog = "[a_80_jog]\n//new anim\n\n";
  return {
      {"the same block added on both sides is there once", "a_Anims.ini", Crlf("\n" + walk),
       Crlf("\n" + jump + walk), Crlf("\n" + jump + walk), 0, Crlf("\n" + jump + walk)},
      {"a block edited on one side takes that side", "a_Anims.ini", Crlf("\n" + walk),
       Crlf("\n[a_80_walk]\nspeed=2\n\n"), Crlf("\n" + jump + walk), 0,
       Crlf("\n" + jump + "[a_80_walk]\nspeed=2\n\n")},
      {"a block edited alike on both sides is edited once", "a_Anims.ini", Crlf("\n" + walk),
       Crlf("\n" + jog + "[a_80_walk]\nspeed=2\n\n"), Crlf("\n[a_80_walk]\nspeed=2\n\n"), 0,
       Crlf("\n" + jog + "[a_80_walk]\nspeed=2\n\n")},
      {"edited differently: markers inside that block only, the others merged", "a_Anims.ini",
       Crlf("\n" + walk), Crlf("\n" + jog + "[a_80_walk]\nspeed=2\n\n"),
       Crlf("\n" + jump + "[a_80_walk]\nspeed=3\nloop=1\n\n"), 1,
       Crlf("\n" + jog + jump +
            "[a_80_walk]\n<<<<<<< ours\nspeed=2\n=======\nspeed=3\nloop=1\n>>>>>>> theirs\n\n")},
      {"deleted on one side and edited on the other is a conflict", "a_Anims.ini",
       Crlf("\n" + jog + walk), Crlf("\n" + jog), Crlf("\n" + jog + "[a_80_walk]\nspeed=2\n\n"), 1,
       Crlf("\n" + jog + "[a_80_walk]\n<<<<<<< ours\n=======\nspeed=2\n>>>>>>> theirs\n\n")},
      {"added on both sides with different lines is a conflict", "a_Anims.ini", Crlf("\n" + walk),
       Crlf("\n[a_80_jump]\nspeed=1\n\n" + walk), Crlf("\n" + jump + walk), 1,
       Crlf("\n[a_80_jump]\n<<<<<<< ours\nspeed=1\n=======\n//new anim\n>>>>>>> theirs\n\n" +
            walk)},
      {"deleted on one side and unchanged on the other is deleted", "a_Anims.ini",
       Crlf("\n" + jog + walk), Crlf("\n" + walk), Crlf("\n" + jog + jump + walk), 0,
       Crlf("\n" + jump + walk)},
      {"comments added on both sides: the union, each once", "a_Anims.ini",
       Crlf("//base\n\n" + walk), Crlf("//base\n//ours\n//both\n\n" + walk),
       Crlf("//base\n//both\n//theirs\n\n" + jump + walk), 0,
       Crlf("//base\n//ours\n//both\n//theirs\n\n" + jump + walk)},
      // The idle reader lowers the ids it reads, as a run does; of two equal keys ours' block
      // comes first.
      {"the idle file: equal idle keys and capitals", "IdlAnims.ini",
       Crlf("\n[a1_walk]\n\n[c1_wave]\n\n"), Crlf("\n[a1_walk]\n\n[b01_Look]\n\n[c1_wave]\n\n"),
       Crlf("\n[a1_walk]\n\n[b1_look]\n//new anim\n\n[c1_wave]\n\n[d2_Sit]\n\n"), 0,
       Crlf("\n[a1_walk]\n\n[b01_look]\n\n[b1_look]\n//new anim\n\n[c1_wave]\n\n[d2_sit]\n\n")},
      {"the idle ordering, not the standard one, places theirs' block", "IdlAnims.ini",
       Crlf("\n[a1_walk]\n\n"), Crlf("\n[a1_walk]\nspeed=1\n\n"),
       Crlf("\n[a1_walk]\n\n[b1_aaa]\n\n"), 0, Crlf("\n[a1_walk]\nspeed=1\n\n[b1_aaa]\n\n")},
      {"the idle file that the configuration names", "anims/idle_Anims.ini",
       Crlf("\n[a1_walk]\n\n"), Crlf("\n[a1_walk]\nspeed=1\n\n"),
       Crlf("\n[a1_walk]\n\n[b1_aaa]\n\n"), 0, Crlf("\n[a1_walk]\nspeed=1\n\n[b1_aaa]\n\n"),
       Crlf("[IdlAnims.ini file]\n.\\anims\\idle_Anims.ini\n")},
      {"the standard ordering for any other file", "a_Anims.ini", Crlf("\n[a1_walk]\n\n"),
       Crlf("\n[a1_walk]\nspeed=1\n\n"), Crlf("\n[b1_aaa]\n\n[a1_walk]\n\n"), 0,
       Crlf("\n[b1_aaa]\n\n[a1_walk]\nspeed=1\n\n")},
      {"a byte-order mark on one side is kept", "a_Anims.ini", Crlf("\n" + walk),
       kMark + Crlf("\n" + walk), Crlf("\n" + jump + walk), 0, kMark + Crlf("\n" + jump + walk)},
      {"lines that end in LF alone are written with CR LF, as a run writes them", "b_Anims.ini",
       "\n[b_50_walk]\n\n", "\n[b_50_walk]\nspeed=1\n\n", "\n[b_50_jump]\n\n[b_50_walk]\n\n", 0,
       Crlf("\n[b_50_jump]\n\n[b_50_walk]\nspeed=1\n\n")},
  };
}

TEST(MergeDriverTest, GitMergesEachCaseThroughTheDriver) {
  if (!GitWorks()) GTEST_SKIP() << "no git";
  for (const GitCase& c : GitCases()) {
    SCOPED_TRACE(c.name);
    GitRepo repo;
    // Committed with the base, so it is on both branches and in the working tree when the driver
    // runs.
    if (!c.config.empty()) WriteFileBytes(repo / "AddAnims.cfg", c.config);
    WriteFileBytes(repo / c.file, c.base);
    repo.Commit("base");
    ASSERT_EQ(0, repo.Git("checkout -q -b feature"));
    // Theirs is committed on the branch and ours on master, both from the same base. With no
    // commit on master after the split, git would only move master forward and never start the
    // driver.
    WriteFileBytes(repo / c.file, c.theirs);
    repo.Commit("theirs");
    ASSERT_EQ(0, repo.Git("checkout -q master"));
    WriteFileBytes(repo / c.file, c.ours);
    repo.Commit("ours");
    // The branch merged in is theirs and the one checked out is ours. --no-edit keeps git from
    // opening an editor for the merge's message.
    EXPECT_EQ(c.status, repo.Git("merge -q --no-edit feature"));
    // Compared after a conflict too, since git leaves the driver's result in the working tree.
    EXPECT_EQ(c.merged, ReadFileBytes(repo / c.file));
  }
}

// Two artists add anims of each kind next to each other, each running the tool on their branch:
// the merge is clean and equals a run on the merged tree.
TEST(MergeDriverTest, TwoRunsMergeToWhatARunOnTheMergedTreeWrites) {
  if (!GitWorks()) GTEST_SKIP() << "no git";
  GitRepo repo;
  // The tree to compare with: it gets the same anims without git, so its files come from the
  // tool's runs alone.
  ScopedTempDir plain;
  const std::vector<std::string> baseAnims = {"no_sym/a_80/a_80_walk", "symmetry/b_50/b_50_lean",
                                              "sub_anim/i1_look"};
  const std::vector<std::string> theirs = {"no_sym/a_80/a_80_jump", "symmetry/b_50/b_50_hop",
                                           "sub_anim/k1_wave"};
  // In name order j1_nod and k2_wave lie on either side of theirs' k1_wave, so the additions of
  // the two branches interleave.
  const std::vector<std::string> ours = {"no_sym/a_80/a_80_jog", "symmetry/b_50/b_50_duck",
                                         "sub_anim/j1_nod", "sub_anim/k2_wave"};
  // Makes the anim files, then runs the tool on the tree, so the parameter files are up to date
  // when it returns.
  const auto add = [](const std::string& root, const std::vector<std::string>& anims) {
    for (const std::string& anim : anims) Touch(root + "/actors/" + anim + ".anm");
    ASSERT_EQ(0, RunTool(root, {"-q"}).status);
  };
  // Both trees start from the same nearly empty parameter files and the same first run, so a
  // difference at the end can only come from what follows.
  for (const std::string& root : {repo.path(), plain.path()}) {
    for (const char* name : kParameterFiles) WriteFileBytes(root + "/" + name, "\r\n");
    add(root, baseAnims);
  }
  repo.Commit("base");
  ASSERT_EQ(0, repo.Git("checkout -q -b feature"));
  add(repo.path(), theirs);
  repo.Commit("theirs");
  // Takes theirs' anim files out of the working tree along with their blocks, so the next run sees
  // only the base's anims and ours.
  ASSERT_EQ(0, repo.Git("checkout -q master"));
  add(repo.path(), ours);
  repo.Commit("ours");
  ASSERT_EQ(0, repo.Git("merge -q --no-edit feature"));

  // The plain tree gets the additions of both branches in a single run, with no merge involved.
  std::vector<std::string> both = theirs;
  both.insert(both.end(), ours.begin(), ours.end());
  add(plain.path(), both);
  for (const char* name : kParameterFiles) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(plain / name), ReadFileBytes(repo / name));
  }
  // The merged tree holds the anim files of both branches beside the merged parameter files, and
  // the tool itself must find them in order.
  const ToolResult again = RunTool(repo.path(), {"--check"});
  EXPECT_EQ(0, again.status) << again.out;
}

#endif  // _WIN32

// Outside git: three plain files, as another system's merge tool hands them over.
TEST(MergeDriverTest, PlainFilesAndEachExitStatus) {
  // Ours and theirs change the same line of a_80_walk differently, and theirs also adds a_80_jump.
  // Merging them conflicts in the first block and takes the second, while merging ours with the
  // base as THEIRS leaves ours as it was.
  const std::string base = Crlf("\n[a_80_walk]\n//new anim\n\n");
  const std::string ours = Crlf("\n[a_80_walk]\nspeed=2\n\n");
  const std::string theirs = Crlf("\n[a_80_jump]\n//new anim\n\n[a_80_walk]\nspeed=3\n\n");
  const std::string marked = Crlf("\n[a_80_walk]\n<<<<<<< HEAD\n\n");
  struct Case {
    const char* name;
    Args args;
    std::string ours;  // OURS before the merge
    // 0 for a clean merge, 1 for a conflict, 2 for wrong arguments, 255 for a version that cannot
    // be used.
    int status;
    std::string out, err;
    // Equal to ours above wherever the status is 2 or 255: a merge that could not be made must
    // leave OURS untouched.
    std::string merged;  // OURS after it
  };
  const std::string usage = "Try 'AddAnims --help' for more information.\n";
  // Expected for two files and for five, as three or four are taken. The usage hint follows it.
  const std::string files = "AddAnims: option '--merge' needs the files BASE OURS THEIRS [PATH]\n";
  const Case cases[] = {
      {"a clean merge", {"--merge", "base", "ours", "base"}, ours, 0, "", "", ours},
      {"a conflict, named by PATH",
       {"--merge", "base", "ours", "theirs", "game/a_Anims.ini"},
       ours,
       1,
       "Merge conflict in block [a_80_walk] of <game/a_Anims.ini>\n",
       "",
       Crlf("\n[a_80_jump]\n//new anim\n\n[a_80_walk]\n<<<<<<< ours\nspeed=2\n=======\n"
            "speed=3\n>>>>>>> theirs\n\n")},
      {"two files", {"--merge", "base", "ours"}, ours, 2, "", files + usage, ours},
      {"five files",
       {"--merge", "base", "ours", "theirs", "a", "b"},
       ours,
       2,
       "",
       files + usage,
       ours},
      {"with a run's option",
       {"-n", "--merge", "base", "ours", "theirs"},
       ours,
       2,
       "",
       "AddAnims: option '--dry-run' cannot be used with --merge\n" + usage,
       ours},
      {"a version that is not there",
       {"--merge", "nothing", "ours", "theirs"},
       ours,
       255,
       "AnimParams file can not be read!!! <nothing>\n",
       "AddAnims: nothing: No such file or directory\n",
       ours},
      {"a version holding markers",
       {"--merge", "base", "ours", "theirs"},
       marked,
       255,
       "AnimParams file can not be read!!! <ours>\n",
       "AddAnims: ours: unresolved merge conflict (line 3): resolve it, then run again\n",
       marked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, because a merge writes its result over OURS.
    ScopedTempDir dir;
    // All three files are there in each case; the version that is missing is asked for by a name
    // that is never written.
    WriteFileBytes(dir / "base", base);
    WriteFileBytes(dir / "ours", c.ours);
    WriteFileBytes(dir / "theirs", theirs);
    const ToolResult result = RunTool(dir.path(), c.args);
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ(c.out, result.out);
#ifndef _WIN32
    EXPECT_EQ(c.err, result.err);
#endif
    // OURS is read back whatever the status, so a case that should fail also shows that nothing
    // was written.
    EXPECT_EQ(c.merged, ReadFileBytes(dir / "ours"));
  }
}

}  // namespace
