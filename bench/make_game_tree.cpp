// Makes a game tree for the whole-run benchmark: n anims, named and placed by a shape. "old" makes
// every second anim of each directory, "new" the others, so that a run between the two leaves
// half of them in the parameter files.
//
//   make_game_tree DIR N old|new [SHAPE]
//   make_game_tree DIR shuffle [SEED]
//
// "shuffle" puts the blocks of each of the nine parameter files in DIR (a block: its name line
// and the lines up to the next one; three as a run writes them, four in the symmetric types) out
// of the set's order, the same way for the same seed: files that a run wrote itself are already
// in order and hide what placing the blocks costs the reader. The lines before the first block
// stay first.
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
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kDirectories[9] = {
    "actors/no_sym/a_80",    "actors/no_sym/b_50",      "actors/no_sym/c_lie",
    "actors/no_sym/d_stand", "actors/symmetry/a_80",    "actors/symmetry/b_50",
    "actors/symmetry/c_lie", "actors/symmetry/d_stand", "actors/sub_anim",
};
const char* const kFiles[9] = {"a_Anims.ini",  "b_Anims.ini",  "c_Anims.ini",
                               "d_Anims.ini",  "as_Anims.ini", "bs_Anims.ini",
                               "cs_Anims.ini", "ds_Anims.ini", "IdlAnims.ini"};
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

// The file's lines with their line ends, the last one possibly without.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find('\n', begin);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(begin, next - begin));
    begin = next;
  }
  return lines;
}

bool Shuffle(const std::filesystem::path& file, std::mt19937_64* random) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = Lines(text);
  size_t first = 0;
  while (first < lines.size() && lines[first][0] != '[') ++first;
  std::vector<std::string> blocks;
  for (size_t i = first; i < lines.size(); ++i) {
    if (lines[i][0] == '[') blocks.emplace_back();
    blocks.back() += lines[i];
  }
  // The last block may lack its empty line: give it one so that no two blocks run together.
  if (!blocks.empty() && blocks.back().back() != '\n') blocks.back() += "\r\n";
  // Fisher-Yates by hand: std::shuffle may differ between standard libraries.
  for (size_t i = blocks.size(); i > 1; --i) std::swap(blocks[i - 1], blocks[(*random)() % i]);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (size_t i = 0; i < first; ++i) out << lines[i];
  for (const std::string& block : blocks) out << block;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[2]) == "shuffle") {
    std::mt19937_64 random(argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 24);
    for (const char* file : kFiles) {
      if (!Shuffle(std::filesystem::path(argv[1]) / file, &random)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file);
        return 1;
      }
    }
    return 0;
  }
  Shape shape = Shape::kSpread;
  if ((argc != 4 && argc != 5) || (argc == 5 && !ParseShape(argv[4], &shape))) {
    std::fprintf(stderr,
                 "usage: %s DIR N old|new [spread|long|realistic|onedir|capidle|block]\n"
                 "       %s DIR shuffle [SEED]\n",
                 argv[0], argv[0]);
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
