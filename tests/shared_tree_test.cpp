// A game shared by a team on Linux: a group-writable tree, rewritten by a teammate who may not
// keep the file's owner, keeps the file's group, so that the next teammate can write it too; a
// new file that root makes in a user's tree is that user's. A second user is had through setpriv
// as root (no account needed); elsewhere the cases are skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr uid_t kOwner = 54322;     // the files' owner
constexpr uid_t kTeammate = 54321;  // another member of the team
constexpr gid_t kTeam = 5000;

struct Owner {
  uid_t user;
  gid_t group;
  mode_t mode;
  bool operator==(const Owner& other) const {
    return user == other.user && group == other.group && mode == other.mode;
  }
};

std::ostream& operator<<(std::ostream& out, const Owner& owner) {
  return out << owner.user << ":" << owner.group << " " << std::oct << owner.mode << std::dec;
}

Owner OwnerOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {0, 0, 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The small game in root/game, owned by kOwner and the team, group-writable.
std::string MakeTeamGame(const ScopedTempDir& root) {
  const std::string game = root / "game";
  for (const char* name : kParameterFiles) WriteFileBytes(game + "/" + name, "\r\n");
  Touch(game + "/actors/no_sym/a_80/a_80_run.anm");
  Touch(game + "/actors/sub_anim/i1_look.anm");
  chmod(root.path().c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    EXPECT_EQ(0, lchown(entry.path().c_str(), kOwner, kTeam));
    chmod(entry.path().c_str(), entry.is_directory() ? 0775 : 0664);
  }
  EXPECT_EQ(0, lchown(game.c_str(), kOwner, kTeam));
  chmod(game.c_str(), 0775);
  return game;
}

bool CanBeAnotherUser() {
  return geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") == 0;
}

TEST(SharedTreeTest, ATeammatesRunKeepsTheFilesGroup) {
  if (!CanBeAnotherUser()) GTEST_SKIP() << "no second user here (needs root and setpriv)";
  ScopedTempDir root;
  const std::string game = MakeTeamGame(root);
  const std::string exe = fs::absolute(std::getenv("ADDANIMS_EXE")).string();
  const std::string asTeammate = "setpriv --reuid=" + std::to_string(kTeammate) +
                                 " --regid=" + std::to_string(kTeammate) +
                                 " --groups=" + std::to_string(kTeam) + " ";
  const std::string command = "cd '" + game + "' && " + asTeammate + "'" + exe + "' -q";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_EQ("\r\n[a_80_run]\r\n//new anim\r\n\r\n", ReadFileBytes(game + "/a_Anims.ini"));
  // The owner cannot be kept by anyone but root; the group and the mode are.
  EXPECT_EQ((Owner{kTeammate, kTeam, 0664}), OwnerOf(game + "/a_Anims.ini"));
  EXPECT_EQ((Owner{kTeammate, kTeam, 0664}), OwnerOf(game + "/IdlAnims.ini"));
  // So the owner's next run can write it again.
  const std::string asOwner = "setpriv --reuid=" + std::to_string(kOwner) +
                              " --regid=" + std::to_string(kTeam) + " --clear-groups ";
  Touch(game + "/actors/no_sym/a_80/a_80_walk.anm");
  const std::string again = "cd '" + game + "' && " + asOwner + "'" + exe + "' -q";
  EXPECT_EQ(0, std::system(again.c_str()));
  EXPECT_EQ((Owner{kOwner, kTeam, 0664}), OwnerOf(game + "/a_Anims.ini"));
}

TEST(SharedTreeTest, RootLeavesAUsersTreeToTheUser) {
  if (geteuid() != 0) GTEST_SKIP() << "not root";
  ScopedTempDir root;
  const std::string game = MakeTeamGame(root);
  chmod((game + "/IdlAnims.ini").c_str(), 0640);
  fs::remove(game + "/b_Anims.ini");
  const ToolResult run = RunTool(game, {"-q"});
  ASSERT_EQ(0, run.status) << run.out << run.err;
  // A file that was there keeps its owner, group and mode; a new one takes its directory's owner
  // and group, with the mode of the umask.
  EXPECT_EQ((Owner{kOwner, kTeam, 0664}), OwnerOf(game + "/a_Anims.ini"));
  EXPECT_EQ((Owner{kOwner, kTeam, 0640}), OwnerOf(game + "/IdlAnims.ini"));
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ((Owner{kOwner, kTeam, static_cast<mode_t>(0666 & ~mask)}),
            OwnerOf(game + "/b_Anims.ini"));
}

}  // namespace
