// Makes a game tree for the whole-run benchmark: n anims, named and placed by a shape. "old" makes
// every second anim of each directory, "new" the others, so that a run between the two leaves
// half of them in the parameter files.
//
//   make_game_tree DIR N old|new [SHAPE]
//
// Shapes (spread when none is given):
//   spread     over the nine source directories, names like a_80_walk_03 and i12_look_03
//   long       over the nine, ids sharing their first 200 characters and differing at the end
//   realistic  over the nine, names like a_80_hero_knight_sword_climb_00001
//   onedir     all in actors/sub_anim, names like i12_look_03
//   capidle    all in actors/sub_anim, with capitals: I12_Look_03
//   block      spread, and a_Anims.ini starts with one block of n parameter lines ("old" only)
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

enum class Shape { kSpread, kLong, kRealistic, kOneDir, kCapIdle, kBlock };

bool ParseShape(const std::string& text, Shape* shape) {
  const struct {
    const char* name;
    Shape shape;
  } kShapes[] = {{"spread", Shape::kSpread},       {"long", Shape::kLong},
                 {"realistic", Shape::kRealistic}, {"onedir", Shape::kOneDir},
                 {"capidle", Shape::kCapIdle},     {"block", Shape::kBlock}};
  for (const auto& known : kShapes) {
    if (text == known.name) {
      *shape = known.shape;
      return true;
    }
  }
  return false;
}

std::string Digits(size_t n, size_t width) {
  std::string text = std::to_string(n);
  return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// 200 characters that every id of the long shape begins with (after its type's prefix).
std::string LongPart() {
  std::string part;
  while (part.size() < 200) part += "hero_knight_sword_";
  return part.substr(0, 200);
}

// The name of anim i of a directory of type (0 to 8), without its extension.
std::string Name(Shape shape, size_t type, size_t i) {
  const bool idle = type == 8;
  const std::string word = kWords[i % 16];
  const std::string prefix = idle ? "i" + std::to_string(i / 1600) : kPrefixes[type];
  switch (shape) {
    case Shape::kLong:
      return (idle ? "i1" : prefix) + "_" + LongPart() + Digits(i, 7);
    case Shape::kRealistic:
      return prefix + "_hero_knight_sword_" + word + "_" + Digits(i / 16, 5);
    case Shape::kCapIdle: {
      std::string capital = word;
      capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
      return "I" + std::to_string(i / 1600) + "_" + capital + "_" + Digits(i / 16 % 100, 2);
    }
    default:
      // a_80_walk_03, then a_80_walk1_03 and so on once the numbers run out.
      return idle ? prefix + "_" + word + "_" + Digits(i / 16 % 100, 2)
                  : prefix + "_" + word + (i < 1600 ? "" : std::to_string(i / 1600)) + "_" +
                        Digits(i / 16 % 100, 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shape shape = Shape::kSpread;
  if ((argc != 4 && argc != 5) || (argc == 5 && !ParseShape(argv[4], &shape))) {
    std::fprintf(stderr, "usage: %s DIR N old|new [spread|long|realistic|onedir|capidle|block]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const size_t n = std::strtoull(argv[2], nullptr, 10);
  const size_t half = std::string(argv[3]) == "old" ? 0 : 1;
  const bool oneDirectory = shape == Shape::kOneDir || shape == Shape::kCapIdle;
  for (size_t type = 0; type < 9; ++type) {
    const std::filesystem::path dir = root / kDirectories[type];
    std::filesystem::create_directories(dir);
    const size_t count = oneDirectory ? (type == 8 ? n : 0) : n / 9 + (type < n % 9 ? 1 : 0);
    for (size_t i = half; i < count; i += 2) std::ofstream(dir / (Name(shape, type, i) + ".anm"));
  }
  if (shape == Shape::kBlock && half == 0) {
    std::ofstream file(root / "a_Anims.ini", std::ios::binary);
    file << "\r\n[a_80_block]\r\n";
    for (size_t i = 0; i < n; ++i) file << "param" << i << "=" << i << "\r\n";
    file << "\r\n";
  }
  return 0;
}
