#include "driver/unified_diff.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "driver/shown_path.h"
#include "platform/text_file.h"

namespace driver {
namespace {

constexpr size_t kContext = 3;

// The lines of a text, each with its line feed (the last may lack it).
class Lines {
 public:
  explicit Lines(std::string_view whole) : text(whole) {
    platform::LineReader lines(text);
    for (std::string_view line; lines.Next(&line);)
      starts.push_back(static_cast<size_t>(line.data() - text.data()));
    starts.push_back(text.size());
  }
  size_t size() const { return starts.size() - 1; }
  std::string_view operator[](size_t i) const {
    return text.substr(starts[i], starts[i + 1] - starts[i]);
  }

 private:
  std::string_view text;
  std::vector<size_t> starts;
};

// Lines that differ: before [oldBegin, oldEnd) gives way to after [newBegin, newEnd); between
// two changes the lines are equal.
struct Change {
  size_t oldBegin, oldEnd, newBegin, newEnd;
};

bool IsAnchor(std::string_view line) { return !line.empty() && line[0] == '['; }

// Pairs of equal anchor lines, increasing in both files: the longest such chain of the anchors
// that occur once in before.
std::vector<std::pair<size_t, size_t>> MatchAnchors(const Lines& a, const Lines& b) {
  size_t anchors = 0;
  for (size_t i = 0; i < a.size(); ++i) anchors += IsAnchor(a[i]);
  // An open-addressed table of before's anchors: a line number + 1, or 0 for a free slot.
  size_t capacity = 16;
  while (capacity < 2 * anchors) capacity *= 2;
  std::vector<size_t> slots(capacity, 0);
  std::vector<bool> repeated(capacity, false);
  const std::hash<std::string_view> hash;
  const auto find = [&](std::string_view line) {
    size_t slot = hash(line) & (capacity - 1);
    while (slots[slot] != 0 && a[slots[slot] - 1] != line) slot = (slot + 1) & (capacity - 1);
    return slot;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    if (!IsAnchor(a[i])) continue;
    const size_t slot = find(a[i]);
    if (slots[slot] != 0) {
      repeated[slot] = true;
    } else {
      slots[slot] = i + 1;
    }
  }
  std::vector<std::pair<size_t, size_t>> pairs;  // (after, before), after increasing
  for (size_t j = 0; j < b.size(); ++j) {
    if (!IsAnchor(b[j])) continue;
    const size_t slot = find(b[j]);
    if (slots[slot] != 0 && !repeated[slot]) pairs.emplace_back(j, slots[slot] - 1);
  }
  // The longest chain increasing in before too (patience sorting).
  std::vector<size_t> tails, previous(pairs.size(), SIZE_MAX);
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                         [&](size_t t, size_t value) { return pairs[t].second < value; });
    if (at != tails.begin()) previous[k] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(k);
    } else {
      *at = k;
    }
  }
  std::vector<std::pair<size_t, size_t>> chain;
  for (size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = previous[k])
    chain.emplace_back(pairs[k].second, pairs[k].first);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// The changes between anchors: the equal lines at both ends of each gap are kept, the rest of
// the gap changes.
std::vector<Change> Changes(const Lines& a, const Lines& b) {
  std::vector<std::pair<size_t, size_t>> anchors = MatchAnchors(a, b);
  anchors.emplace_back(a.size(), b.size());
  std::vector<Change> changes;
  size_t i = 0, j = 0;
  for (const auto& [anchorA, anchorB] : anchors) {
    size_t endA = anchorA, endB = anchorB;
    while (i < endA && j < endB && a[i] == b[j]) ++i, ++j;
    while (endA > i && endB > j && a[endA - 1] == b[endB - 1]) --endA, --endB;
    if (i < endA || j < endB) changes.push_back({i, endA, j, endB});
    i = anchorA + 1;
    j = anchorB + 1;
  }
  return changes;
}

// A hunk range: "start,count", the count left out when it is 1; an empty range names the line
// before it.
std::string Range(size_t begin, size_t count) {
  if (count == 1) return std::to_string(begin + 1);
  return std::to_string(count == 0 ? begin : begin + 1) + "," + std::to_string(count);
}

class HunkWriter {
 public:
  explicit HunkWriter(platform::Output& to) : out(to) {}
  ~HunkWriter() { out.Write(buffer); }
  void Text(std::string_view text) {
    buffer += text;
    if (buffer.size() >= (1 << 16)) {
      out.Write(buffer);
      buffer.clear();
    }
  }
  void Line(char mark, std::string_view line) {
    buffer += mark;
    Text(line);
    if (line.empty() || line.back() != '\n') Text("\n\\ No newline at end of file\n");
  }

 private:
  platform::Output& out;
  std::string buffer;
};

// A header's name: quoted where patch and git would misread it (a blank at its end among those),
// and ended by a tab where it holds a blank, as git writes it, so that neither takes the blank for
// the end of the name.
std::string HeaderName(const char* side, const std::string& name) {
  const std::string whole = side + name;
  const std::string quoted = QuotedName(whole, true);
  return quoted == whole && whole.find(' ') != std::string::npos ? whole + "\t" : quoted;
}

}  // namespace

void WriteUnifiedDiff(const std::string* before, std::string_view after, const std::string& name,
                      platform::Output& out) {
  const Lines a(before != nullptr ? std::string_view(*before) : std::string_view());
  const Lines b(after);
  const std::vector<Change> changes = Changes(a, b);
  if (changes.empty()) return;
  HunkWriter writer(out);
  writer.Text(before != nullptr ? "--- " + HeaderName("a/", name) + "\n"
                                : std::string("--- /dev/null\n"));
  writer.Text("+++ " + HeaderName("b/", name) + "\n");
  for (size_t first = 0; first < changes.size();) {
    // Changes whose equal lines between them fit in the context of both join one hunk.
    size_t last = first;
    while (last + 1 < changes.size() &&
           changes[last + 1].oldBegin - changes[last].oldEnd <= 2 * kContext)
      ++last;
    const size_t lead = std::min(kContext, changes[first].oldBegin);
    const size_t trail = std::min(kContext, a.size() - changes[last].oldEnd);
    const size_t oldBegin = changes[first].oldBegin - lead;
    const size_t newBegin = changes[first].newBegin - lead;
    const size_t oldEnd = changes[last].oldEnd + trail;
    const size_t newEnd = changes[last].newEnd + trail;
    writer.Text("@@ -" + Range(oldBegin, oldEnd - oldBegin) + " +" +
                Range(newBegin, newEnd - newBegin) + " @@\n");
    size_t i = oldBegin;
    for (size_t k = first; k <= last; ++k) {
      const Change& c = changes[k];
      for (; i < c.oldBegin; ++i) writer.Line(' ', a[i]);
      for (size_t d = c.oldBegin; d < c.oldEnd; ++d) writer.Line('-', a[d]);
      for (size_t n = c.newBegin; n < c.newEnd; ++n) writer.Line('+', b[n]);
      i = c.oldEnd;
    }
    for (; i < oldEnd; ++i) writer.Line(' ', a[i]);
    first = last + 1;
  }
}

}  // namespace driver
