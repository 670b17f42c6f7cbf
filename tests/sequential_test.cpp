// The real binary with its listings and reads ahead on threads and with everything in turn
// (ADDANIMS_SEQUENTIAL=1), over random game trees in the shapes that make the two orderings
// differ: the same standard output and error, exit status and files, byte for byte. Seeded and
// reproducible: ADDANIMS_SEQUENTIAL_SEED=<seed> repeats one tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace testing_support;

class TreeMaker {
 public:
  explicit TreeMaker(uint32_t seed) : random(seed) {}

  // Anims in the nine directories, blocks of some of them (and of others) already in the files,
  // some files missing; names a file system of either kind keeps apart or folds alike.
  void Make(const ScopedTempDir& game) {
    for (size_t type = 0; type < 9; ++type) {
      if (Pick(6) == 0) continue;  // no such directory
      std::vector<std::string> ids;
      for (size_t n = Pick(Pick(4) == 0 ? 80 : 12); n > 0; --n) ids.push_back(Id(type));
      for (const std::string& id : ids)
        Touch(game / (std::string(kSourceDirectories[type]) + "/" + id + ".anm"));
      if (Pick(5) == 0) continue;  // no parameter file
      std::string file = Pick(6) == 0 ? "\xEF\xBB\xBF" : "";
      if (Pick(2) == 0) file += "//made by hand\r\n";
      file += "\r\n";
      for (size_t n = Pick(10); n > 0; --n) {
        const std::string id =
            !ids.empty() && Pick(2) == 0 ? Recased(ids[Pick(ids.size())]) : Id(type);
        file += "[" + id + "]\r\n" + Lines() + "\r\n";
      }
      // A file that cannot be read: the run stops at its type, after the messages before it.
      if (Pick(12) == 0) file += "<<<<<<< ours\r\n";
      WriteFileBytes(game / kParameterFiles[type], file);
    }
  }

  std::vector<std::string> Arguments() {
    static const std::vector<std::vector<std::string>> kArguments = {
        {}, {"-n"}, {"--diff"}, {"--orphans"}, {"--prune"}, {"-q"}, {"--check"}, {"--prune", "-l"}};
    return kArguments[Pick(kArguments.size())];
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

  // Ids of a standard type's shape (a_80_walk_03, with shared beginnings and endings in "s") or
  // of the idle shape (k1_wave, K01_Wave, j-2_nod, x_look), in either case.
  std::string Id(size_t type) {
    static const char* const kWords[] = {"walk", "Walk", "run", "runs", "look",
                                         "Look", "wave", "nod", "hit",  "WAVES"};
    if (type == 8) {
      static const char* const kFirst[] = {"k", "K", "j", "i", "I", "x"};
      static const char* const kNumber[] = {"1", "01", "2", "-2", "+1", "12", ""};
      return std::string(kFirst[Pick(6)]) + kNumber[Pick(7)] + "_" + kWords[Pick(10)] +
             (Pick(3) == 0 ? "_" + std::to_string(Pick(40)) : "");
    }
    static const char* const kPrefixes[] = {"a_80_", "A_80_", "b_50_", "c_lie_", "x_"};
    std::string id = kPrefixes[Pick(5)];
    if (Pick(4) == 0) id += "hero_knight_sword_";
    return id + kWords[Pick(10)] + "_" + std::to_string(Pick(30));
  }

  std::string Lines() {
    static const char* const kLines[] = {"speed=2\r\n", "//kept\r\n", "//new anim\r\n",
                                         "symmetric=true\r\n", "Loop=1\r\n"};
    std::string lines;
    for (size_t n = Pick(3); n > 0; --n) lines += kLines[Pick(5)];
    return lines;
  }

  std::string Recased(std::string id) {
    for (char& c : id) {
      if (Pick(3) != 0) continue;
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 32);
      else if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 32);
    }
    return id;
  }

  std::mt19937 random;
};

TEST(SequentialTest, RandomTreesGiveTheSameBytesEitherWay) {
  const char* fixed = std::getenv("ADDANIMS_SEQUENTIAL_SEED");
  std::vector<uint32_t> seeds;
  if (fixed != nullptr) {
    seeds.push_back(static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10)));
  } else {
    for (uint32_t seed = 20261221; seed < 20261221 + 30; ++seed) seeds.push_back(seed);
  }
  size_t stopped = 0;  // trees whose run stopped at a file it could not read
  for (const uint32_t seed : seeds) {
    SCOPED_TRACE("ADDANIMS_SEQUENTIAL_SEED=" + std::to_string(seed));
    TreeMaker ahead(seed), inTurn(seed);
    ScopedTempDir threaded, sequential;
    ahead.Make(threaded);
    inTurn.Make(sequential);
    const std::vector<std::string> args = ahead.Arguments();
    ASSERT_EQ(args, inTurn.Arguments());
    RunOptions oneThread;
    oneThread.sequential = true;
    const ToolResult expected = RunTool(threaded.path(), args);
    const ToolResult result = RunTool(sequential.path(), args, oneThread);
    EXPECT_EQ(expected.rawOut, result.rawOut);
    EXPECT_EQ(expected.err, result.err);
    EXPECT_EQ(expected.status, result.status);
    EXPECT_EQ(SnapshotFiles(threaded.path()), SnapshotFiles(sequential.path()));
    if (HasFailure()) return;  // the first tree that differs is the one to look at
    if (expected.status == 255) ++stopped;
  }
  // The seeds make runs of both kinds.
  if (fixed == nullptr) {
    EXPECT_GT(stopped, 0u);
    EXPECT_LT(stopped, seeds.size());
  }
}

}  // namespace
