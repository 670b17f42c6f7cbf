// The three-way merge on random sets: a side that changed nothing gives the other side, two sides
// that agree give what they agree on, and a clean merge of two runs' outputs is the run on the
// union of their anims.
#include "animparams/param_merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "tests/memory_file_system.h"
#include "tests/seeded_cases.h"

namespace animparams {
namespace {

struct Block {
  std::string id, lines;
};

// Ids that never collide ignoring case within a version. Idle ids are lower-case with distinct
// keys (a run lowers and reorders the others, and the merge keeps what each side wrote).
std::string RandomId(std::mt19937& random, bool idle, size_t n) {
  static const char* const kWords[] = {"walk", "run", "Look", "jump", "sit", "Wave", "lie"};
  const std::string word = kWords[random() % 7];
  if (idle) {
    std::string lowered = word;
    LowerInPlace(lowered);
    return std::string(1, static_cast<char>('a' + random() % 4)) + std::to_string(n + 1) + "_" +
           lowered;
  }
  return "a_80_" + word + std::to_string(n);
}

// A file's text with the blocks in any order: the set sorts them as it reads.
std::string FileText(const std::vector<Block>& blocks, const std::string& comments) {
  std::string text = comments + "\n";
  for (const Block& block : blocks) text += "[" + block.id + "]\n" + block.lines + "\n";
  return text;
}

// The bytes that a run writes for the file holding text with found anims added.
std::string RunBytes(int32_t type, const std::string& text, const std::vector<std::string>& found) {
  testing_support::MemorySurroundings io;
  const std::string name = IsIdle(type) ? "IdlAnims.ini" : "a_Anims.ini";
  io.disk.AddFile(name, text);
  AnimParamsFile set(io.disk, io.console);
  EXPECT_TRUE(set.Init(type));
  for (const std::string& id : found) set.AddAnim(std::string_view(id));
  return set.RenderBytes();
}

// The merge of three files' bytes: its status and ours' bytes after it.
std::pair<MergeStatus, std::string> Merge(int32_t type, const std::string& base,
                                          const std::string& ours, const std::string& theirs) {
  testing_support::MemorySurroundings io;
  io.disk.AddFile("base", base);
  io.disk.AddFile("ours", ours);
  io.disk.AddFile("theirs", theirs);
  const MergeStatus status =
      MergeParamFiles(io.disk, io.console, type, "base", "ours", "theirs", "a_Anims.ini");
  return {status, io.disk.Bytes("ours")};
}

// A side's version of base: some blocks deleted, some edited, some added.
std::vector<Block> Edit(std::mt19937& random, bool idle, const std::vector<Block>& base,
                        size_t* next, std::vector<std::string>* added) {
  std::vector<Block> side;
  for (const Block& block : base) {
    const auto roll = random() % 10;
    if (roll == 0) continue;
    side.push_back(block);
    if (roll == 1) side.back().lines = "speed=" + std::to_string(random() % 100) + "\n";
  }
  const size_t additions = random() % 4;
  for (size_t i = 0; i < additions; ++i) {
    side.push_back({RandomId(random, idle, (*next)++), "//new anim\n"});
    if (added != nullptr) added->push_back(side.back().id);
  }
  return side;
}

TEST(ParamMergeTest, RandomSetsKeepTheMergeIdentities) {
  testing_support::ForEachSeededCase("merge case", 7919, 400, [](uint64_t i, uint32_t seed) {
    std::mt19937 random(seed);
    const bool idle = i % 2 == 1;
    const int32_t type = idle ? Idl : A;
    size_t next = 0;
    std::vector<Block> base;
    const size_t size = random() % 12;
    for (size_t n = 0; n < size; ++n) {
      base.push_back({RandomId(random, idle, next++), random() % 2 == 0 ? "//new anim\n" : ""});
      if (random() % 3 == 0) base.back().lines += "loop=" + std::to_string(random() % 9) + "\n";
    }
    const std::string comments = random() % 2 == 0 ? "//base\n" : "";
    const std::string baseText = RunBytes(type, FileText(base, comments), {});
    const std::string ours = RunBytes(
        type, FileText(Edit(random, idle, base, &next, nullptr), comments + "//ours\n"), {});
    const std::string theirs =
        RunBytes(type, FileText(Edit(random, idle, base, &next, nullptr), comments), {});
    std::string failure;
    const auto expect = [&](const char* what, const std::string& want,
                            const std::pair<MergeStatus, std::string>& got) {
      if (got.first != MergeStatus::kClean) failure += std::string(what) + ": not clean\n";
      if (got.second != want)
        failure += std::string(what) + ":\n" + got.second + "\nwanted:\n" + want + "\n";
    };
    expect("merge(base, ours, base)", ours, Merge(type, baseText, ours, baseText));
    expect("merge(base, base, theirs)", theirs, Merge(type, baseText, baseText, theirs));
    expect("merge(base, ours, ours)", ours, Merge(type, baseText, ours, ours));

    // Two runs, each with anims of its own, over the same file.
    std::vector<std::string> oursFound, theirsFound;
    for (size_t n = random() % 5; n > 0; --n) oursFound.push_back(RandomId(random, idle, next++));
    for (size_t n = random() % 5; n > 0; --n) theirsFound.push_back(RandomId(random, idle, next++));
    std::vector<std::string> both = oursFound;
    both.insert(both.end(), theirsFound.begin(), theirsFound.end());
    expect("merge of two runs", RunBytes(type, baseText, both),
           Merge(type, baseText, RunBytes(type, baseText, oursFound),
                 RunBytes(type, baseText, theirsFound)));
    return failure;
  });
}

}  // namespace
}  // namespace animparams
