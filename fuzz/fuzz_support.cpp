/*
 * Runs each input in a temporary directory and holds the real reader and writer against a second,
 * simpler reading of the format. ModelRead turns input text into comments and blocks, and
 * FirstOfEachId thins the blocks to those a set keeps. On the way back, WrittenText fetches what
 * was written, and CheckWritten parses it strictly and compares it with the expected comments and
 * blocks. A property that fails goes through Check, which aborts, so code after a Check can rely
 * on what it tested.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"
#include "platform/text_file.h"
#include "tests/text_mode.h"

namespace fuzzing {

// Compares the raw bytes first, then returns them decoded, in the form CheckWritten parses.
std::string WrittenText(platform::FileSystem& disk, const animparams::AnimParamsFile& set) {
  std::string bytes;
  Check(
      disk.ReadFileBytes(disk.ResolvePath(set.OwnFileName()), &bytes) == platform::ReadStatus::kOk,
      "the written file is there");
  Check(bytes == set.RenderBytes(), "the file holds what RenderBytes gives");
  return testing_support::RenderedText(bytes);
}

namespace {

// The lines are views into the caller's text and keep their line feeds: "a\n\nb" gives "a\n", "\n"
// and "b". None is empty, so callers may read a line's first and last character untested.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t size = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return lines;
}

bool IsScanSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The header rule: "[...]" gives what stands between the first "[" and the final "]"; any other
// header gives the run of non-blanks after the "[" and its blanks, without its last character.
std::string HeaderId(std::string_view line) {
  // "[a_80_run]" gives a_80_run. With a blank after the bracket the second rule applies: the run
  // is "a_80_run]", and dropping its last character gives the same id. "[ab cd" gives just "a".
  std::string_view content = line;
  if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
  if (content.size() >= 2 && content.back() == ']')
    return std::string(content.substr(1, content.size() - 2));
  std::string run;
  size_t i = 1;
  while (i < line.size() && IsScanSpace(line[i])) ++i;
  while (i < line.size() && !IsScanSpace(line[i])) run += line[i++];
  // A header with nothing but blanks after the bracket has an empty run, and pop_back on an empty
  // string is undefined.
  if (!run.empty()) run.pop_back();
  return run;
}

bool IsIdle(int type) { return type == animparams::Idl; }

}  // namespace

// The descriptor is opened before chdir, while "." still means the old directory. The temporary
// directory is static, so later instances enter the same one and find the files that earlier
// inputs left.
PrivateWorkDir::PrivateWorkDir() : previous(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  static const std::string dir = [] {
    std::string made = (std::filesystem::temp_directory_path() / "addanims-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X's in made itself, so the paths built from it
    // afterwards are the real ones.
    Check(mkdtemp(made.data()) != nullptr, "a private working directory can be made");
    // With every parameter file there, names resolve without listing the directory.
    for (const animparams::AnimTypeInfo& row : animparams::kAnimTypes)
      std::ofstream(made + "/" + (row.defaultFileName + 2));
    return made;
  }();
  Check(previous >= 0 && chdir(dir.c_str()) == 0, "the private working directory is entered");
}

PrivateWorkDir::~PrivateWorkDir() {
  Check(fchdir(previous) == 0, "the previous working directory comes back");
  close(previous);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "the input file can be written");
}

// The error code overload keeps a failed removal from throwing; the result is ignored.
void RemoveFile(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(name, ec);
}

void Check(bool holds, const char* property) {
  if (holds) return;
  fprintf(stderr, "property violated: %s\n", property);
  abort();
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  animparams::LowerInPlace(folded);
  return folded;
}

// The two arrow markers need their trailing blank, and "=======" must be the whole line. A last
// line without a line feed is tested too.
bool HasConflictMarker(std::string_view text) {
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(from, end - from);
    const std::string_view start = line.substr(0, 8);
    if (start == "<<<<<<< " || start == ">>>>>>> " || line == "=======") return true;
    from = end + 1;
  }
  return false;
}

Mark MarkOf(std::string_view bytes) {
  const auto startsWith = [&](std::string_view mark) {
    // substr stops at the end of the bytes, so an input shorter than the mark just compares
    // unequal.
    return bytes.substr(0, mark.size()) == mark;
  };
  using namespace std::string_view_literals;
  if (startsWith(kUtf8Mark)) return Mark::kUtf8;
  // The sv suffix keeps the zero bytes: as a plain literal the last mark would end at its first
  // zero and match every input. Little-endian UTF-32 also starts with FF FE, so the first test
  // covers it.
  if (startsWith("\xFF\xFE"sv) || startsWith("\xFE\xFF"sv) || startsWith("\0\0\xFE\xFF"sv))
    return Mark::kWide;
  return Mark::kNone;
}

// The cast wraps bytes below '1' round to stay positive: '0' gives 255, 255 % 9 is 3, so type 4.
// Without it '0' would give type 0.
int TypeOf(unsigned char first) { return 1 + static_cast<unsigned char>(first - '1') % 9; }

ReadModel ModelRead(std::string_view text) {
  ReadModel model;
  const std::vector<std::string_view> lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = lines[i++];
    if (line[0] == '/') {
      model.comments.emplace_back(line);
      continue;
    }
    if (line[0] != '[') continue;
    Block block{HeaderId(line), {}};
    std::string last;
    // Only an empty line closes a block; until then lines starting with "[" or "/" belong to it.
    while (i < lines.size() && lines[i][0] != '\n') {
      last = Folded(lines[i++]);
      block.lines += last;
    }
    if (i < lines.size()) {
      ++i;  // the empty line that closes the block
    } else if (!last.empty() && last[0] == '/') {
      // Such a line counts twice: "[a]\n/Note" gives a block holding "/note" and also the comment
      // "/note", lower-cased unlike comments outside blocks.
      model.comments.push_back(last);  // the block ran to the end of the file
    }
    model.blocks.push_back(std::move(block));
  }
  return model;
}

std::vector<Block> FirstOfEachId(const std::vector<Block>& blocks) {
  std::vector<Block> kept;
  std::map<std::string, bool> seen;
  for (const Block& block : blocks) {
    // emplace fails for an id already seen, so the first spelling stays, in file order.
    if (seen.emplace(Folded(block.id), true).second) kept.push_back(block);
  }
  return kept;
}

bool ParseWritten(std::string_view text, ReadModel* written) {
  const std::vector<std::string_view> lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size() && lines[i] != "\n") {
    if (lines[i][0] != '/' || lines[i].back() != '\n') return false;
    written->comments.emplace_back(lines[i++]);
  }
  // Steps past the empty line after the comments, or fails if the text ended before one; an empty
  // text fails here.
  if (i++ == lines.size()) return false;
  while (i < lines.size()) {
    const std::string_view header = lines[i++];
    if (header.size() < 3 || header[0] != '[' || header.substr(header.size() - 2) != "]\n")
      return false;
    Block block{std::string(header.substr(1, header.size() - 3)), {}};
    while (i < lines.size() && lines[i] != "\n") {
      if (lines[i].back() != '\n') return false;
      block.lines += lines[i++];
    }
    if (i++ == lines.size()) return false;  // every block ends with its empty line
    written->blocks.push_back(std::move(block));
  }
  return true;
}

// An empty text stays empty, so a block without lines compares equal in CheckWritten.
std::string Terminated(std::string_view line) {
  std::string out(line);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

void CheckWritten(std::string_view text, int type, const std::vector<std::string>& comments,
                  const std::vector<Block>& blocks) {
  ReadModel written;
  Check(ParseWritten(text, &written), "the written text has the file's layout");
  // Comments are compared by position, so their order counts; blocks are looked up by id.
  Check(written.comments.size() == comments.size(), "every comment line is written once");
  for (size_t i = 0; i < comments.size(); ++i)
    Check(written.comments[i] == Terminated(comments[i]), "comment lines keep their bytes");

  std::map<std::string, const Block*> expected;
  for (const Block& block : blocks) expected[Folded(block.id)] = &block;
  // Equal counts, together with the loop below finding each written id once, mean that no expected
  // id is left out.
  Check(written.blocks.size() == expected.size(), "the set writes each of its ids once");
  for (const Block& block : written.blocks) {
    const auto found = expected.find(Folded(block.id));
    Check(found != expected.end(), "every written id was read or added");
    Check(found->second != nullptr, "no id is written twice");
    Check(IsIdle(type) || block.id == found->second->id, "a standard set keeps the id's case");
    Check(block.lines == Terminated(found->second->lines), "a block keeps its lines");
    // Null marks the id as used up, which a second block with the same id would trip over.
    found->second = nullptr;
  }
  for (size_t i = 1; i < written.blocks.size(); ++i) {
    const std::string& a = written.blocks[i - 1].id;
    const std::string& b = written.blocks[i].id;
    if (IsIdle(type)) {
      // Different ids may have equal idle keys, so ties pass here; the standard order below must
      // be strict.
      Check(
          animparams::CompareIdleKeys(animparams::ReadIdleKey(a), animparams::ReadIdleKey(b)) <= 0,
          "the idle set is in idle-key order");
    } else {
      Check(animparams::CompareSuffixOrder(a, b) < 0, "a standard set is in suffix order");
    }
  }
}

}  // namespace fuzzing
