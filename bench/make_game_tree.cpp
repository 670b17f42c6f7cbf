// Makes a game tree for the whole-run benchmark: n anims spread over the nine source directories,
// with names like a_80_walk_03 (and i12_look_03 for the idle anims). "old" makes every second anim
// of each directory, "new" the others, so that a run between the two leaves half of them in the
// parameter files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kDirectories[9] = {
    "actors/no_sym/a_80",    "actors/no_sym/b_50",      "actors/no_sym/c_lie",
    "actors/no_sym/d_stand", "actors/symmetry/a_80",    "actors/symmetry/b_50",
    "actors/symmetry/c_lie", "actors/symmetry/d_stand", "actors/sub_anim",
};
const char* const kPrefixes[9] = {"a_80", "b_50",  "c_lie",   "d_stand", "a_80",
                                  "b_50", "c_lie", "d_stand", ""};
// No word ends in "s": the symmetric directories skip such names.
const char* const kWords[16] = {"walk", "run",  "jump", "idle",  "turn", "hit",   "die",  "crouch",
                                "wave", "look", "sit",  "stand", "fall", "climb", "swim", "kick"};

std::string TwoDigits(size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DIR N old|new\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const size_t n = std::strtoull(argv[2], nullptr, 10);
  const size_t half = std::string(argv[3]) == "old" ? 0 : 1;
  for (size_t type = 0; type < 9; ++type) {
    const std::filesystem::path dir = root / kDirectories[type];
    std::filesystem::create_directories(dir);
    const size_t count = n / 9 + (type < n % 9 ? 1 : 0);
    for (size_t i = half; i < count; i += 2) {
      const std::string word = kWords[i % 16];
      const std::string number = TwoDigits(i / 16 % 100);
      const std::string variant = std::to_string(i / 1600);
      // a_80_walk_03, then a_80_walk1_03 and so on once the numbers run out.
      const std::string name = type == 8 ? "i" + variant + "_" + word + "_" + number
                                         : std::string(kPrefixes[type]) + "_" + word +
                                               (i < 1600 ? "" : variant) + "_" + number;
      std::ofstream(dir / (name + ".anm"));
    }
  }
  return 0;
}
