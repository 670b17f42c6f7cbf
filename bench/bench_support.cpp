#include "bench/bench_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "animparams/anim_params_file.h"

namespace bench_support {
namespace {

const char* const kWords[] = {"walk", "run",  "jump", "idle",  "turn", "hit",   "die",  "crouch",
                              "Wave", "look", "sit",  "stand", "fall", "climb", "Swim", "kick"};
const char* const kPrefixes[] = {"a_80_", "b_50_", "c_lie", "d_sta", "A_80_"};

}  // namespace

void EnterEmptyWorkDir() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("addanims-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  for (const char* name : animparams::kDefaultFileNames) std::ofstream(name + 2);  // skip ".\\"
}

std::vector<std::string> StandardIds(size_t n) {
  std::vector<std::string> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t word = i % 16, prefix = (i / 16) % 5, number = i / 80;
    std::string number2 = std::to_string(number);
    if (number2.size() < 2) number2.insert(0, 2 - number2.size(), '0');
    ids.push_back(std::string(kPrefixes[prefix]) + kWords[word] + "_" + number2);
  }
  std::shuffle(ids.begin(), ids.end(), std::mt19937(12345));
  return ids;
}

std::vector<std::string> IdleIds(size_t n) {
  std::vector<std::string> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const char first = "kjiKh"[i % 5];
    ids.push_back(std::string(1, first) + std::to_string(i / 80) + "_" + kWords[(i / 5) % 16]);
  }
  std::shuffle(ids.begin(), ids.end(), std::mt19937(54321));
  return ids;
}

std::string ParamFileText(const std::vector<std::string>& ids) {
  std::string text = "//generated for the benchmark\r\n\r\n";
  for (const std::string& id : ids)
    text += "[" + id + "]\r\n//new anim\r\nspeed=2\r\nloop=1\r\n\r\n";
  return text;
}

}  // namespace bench_support
