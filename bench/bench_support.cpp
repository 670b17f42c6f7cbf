/*
 * Gives the benchmarks a working directory of their own and input that is the same on every run.
 * The id builders derive each id from its index and then shuffle with a fixed seed; ParamFileText
 * passes such ids through a parameter set and returns the rendered bytes.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "animparams/anim_params_file.h"
#include "platform/text_file.h"
#include "tests/text_mode.h"

namespace bench_support {
namespace {

// The id builders take i % 16 as the index, so the table must keep at least 16 entries.
const char* const kWords[] = {"walk", "run",  "jump", "idle",  "turn", "hit",   "die",  "crouch",
                              "Wave", "look", "sit",  "stand", "fall", "climb", "Swim", "kick"};

}  // namespace

void EnterEmptyWorkDir() {
  // Static, so that a second call returns at once and the exit handler can still reach the path.
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  dir = std::filesystem::temp_directory_path() /
        ("addanims-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  for (const animparams::AnimTypeInfo& row : animparams::kAnimTypes)
    std::ofstream(row.defaultFileName + 2);  // skip ".\\"
  // The large files that the benchmarks leave there go with the process.
  std::atexit([] {
    // Leaves the directory before deleting it, as some systems refuse to remove a current
    // directory. The error code keeps a failure from throwing during exit.
    std::error_code ec;
    std::filesystem::current_path(dir.parent_path(), ec);
    std::filesystem::remove_all(dir, ec);
  });
}

std::vector<std::string> StandardIds(size_t n) {
  // One directory's names share their first five characters: a_80_walk_03, a_80_walk7_03, ...
  std::vector<std::string> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // The word, number and variant together make each id distinct: i = 1650 gives word 2, number
    // 103 % 100 = 03 and variant 1, so a_80_jump1_03.
    const std::string number = (i / 16 % 100 < 10 ? "0" : "") + std::to_string(i / 16 % 100);
    const std::string variant = i < 1600 ? "" : std::to_string(i / 1600);
    ids.push_back(std::string("a_80_") + kWords[i % 16] + variant + "_" + number);
  }
  std::shuffle(ids.begin(), ids.end(), std::mt19937(12345));
  return ids;
}

std::vector<std::string> IdleIds(size_t n) {
  // i12_look_03; every fifth one begins with a capital, as an artist may have named it.
  std::vector<std::string> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string number = (i / 16 % 100 < 10 ? "0" : "") + std::to_string(i / 16 % 100);
    // Here i = 1650 is divisible by 5 and gives I1_jump_03.
    ids.push_back(std::string(i % 5 == 0 ? "I" : "i") + std::to_string(i / 1600) + "_" +
                  kWords[i % 16] + "_" + number);
  }
  std::shuffle(ids.begin(), ids.end(), std::mt19937(54321));
  return ids;
}

std::string ParamFileText(int32_t type, const std::vector<std::string>& ids) {
  Surroundings io;
  animparams::AnimParamsFile set(io.disk, io.console);
  set.Init(type);
  animparams::AnimEntry block;
  for (const std::string& id : ids) {
    block.animId = id;
    block.lines = "//new anim\nspeed=2\nloop=1\n";
    set.AddAnim(block.animId, &block);
  }
  return "//generated for the benchmark\r\n" + set.RenderBytes();
}

}  // namespace bench_support
