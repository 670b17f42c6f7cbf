#include "animparams/idle_churn.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animparams/anim_text.h"
#include "animparams/byte_order_mark.h"
#include "platform/text_file.h"

namespace animparams {
namespace {

// On disk every line of a written file ends in CR LF, so its empty lines are exactly this.
constexpr std::string_view kEmptyLine = "\r\n";

// A file in the shape Write gives it: the comment lines and the empty line after them, then the
// blocks, each from its header line through its closing empty line.
struct Shape {
  std::string_view head;
  std::vector<std::string_view> blocks;
};

// False when the text does not have that shape (then it differs from Write's in more than order
// and case anyway).
bool ReadShape(std::string_view text, Shape* shape) {
  // A mark stands before the first line, also when that is the empty line that ends the head.
  platform::LineReader lines(text.substr(MarkOf(text) == TextMark::kUtf8 ? kUtf8Mark.size() : 0));
  const auto at = [&] { return text.size() - lines.Rest().size(); };
  // Every line of the shape ends in its line feed; a part ends with the first empty line.
  const auto readPart = [&lines] {
    for (std::string_view line; lines.Next(&line) && line.back() == '\n';) {
      if (line == kEmptyLine) return true;
    }
    return false;
  };
  if (!readPart()) return false;
  shape->head = text.substr(0, at());
  while (!lines.Rest().empty()) {
    const size_t begin = at();
    std::string_view header;
    lines.Next(&header);
    if (header.size() < 4 || header[0] != '[' || header.substr(header.size() - 3) != "]\r\n")
      return false;
    if (!readPart()) return false;
    shape->blocks.push_back(text.substr(begin, at() - begin));
  }
  return true;
}

std::string_view IdOf(std::string_view block) {
  return block.substr(1, block.find('\n') - 3);  // between "[" and "]\r\n"
}

// The block as it compares: its id lowered, and the rest of its bytes as they are.
std::pair<std::string, std::string_view> Folded(std::string_view block) {
  std::string id(IdOf(block));
  LowerInPlace(id);
  return {std::move(id), block.substr(block.find('\n') + 1)};
}

}  // namespace

bool OnlyReordersOrLowersIds(std::string_view oldBytes, std::string_view newBytes) {
  if (oldBytes == newBytes) return true;
  Shape before, after;
  if (!ReadShape(oldBytes, &before) || !ReadShape(newBytes, &after)) return false;
  if (before.head != after.head || before.blocks.size() != after.blocks.size()) return false;
  std::vector<std::pair<std::string, std::string_view>> run, oldRun;
  for (size_t i = 0; i < after.blocks.size();) {
    // The run of equal idle key that starts at i holds the same blocks in both, in any order.
    const IdleKey key = ReadIdleKey(IdOf(after.blocks[i]));
    size_t end = i + 1;
    while (end < after.blocks.size() &&
           CompareIdleKeys(ReadIdleKey(IdOf(after.blocks[end])), key) == 0)
      ++end;
    run.clear();
    oldRun.clear();
    for (size_t j = i; j < end; ++j) {
      run.push_back(Folded(after.blocks[j]));
      oldRun.push_back(Folded(before.blocks[j]));
    }
    if (end - i > 1) {
      std::sort(run.begin(), run.end());
      std::sort(oldRun.begin(), oldRun.end());
    }
    if (run != oldRun) return false;
    i = end;
  }
  return true;
}

}  // namespace animparams
