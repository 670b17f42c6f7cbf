// ReadExisting and Write: the anim parameter file format.
//
// The reader takes whole lines (any length, NUL bytes included): a header line "[" opens a block,
// the lines after it up to the first empty line are its parameter lines (lower-cased), and a line
// beginning with "/" outside a block is a comment line, gathered in file order. Everything else
// outside a block is dropped. A file that holds git's conflict markers is not read. A UTF-8
// byte-order mark is set aside before the first line and written back first; a UTF-16 or UTF-32 one
// makes the file unreadable.
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"
#include "animparams/byte_order_mark.h"
#include "animparams/conflict_markers.h"
#include "animparams/messages.h"
#include "animparams/text_pieces.h"
#include "platform/text_file.h"

namespace animparams {
namespace {

// The id of a header line. "[id]" gives everything between the first "[" and the final "]", blanks
// included; any other header is scanned as "[%s" reads it, and the last character of the run goes.
std::string_view HeaderId(std::string_view line) {
  std::string_view content = line;
  if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
  if (content.size() >= 2 && content.back() == ']') return content.substr(1, content.size() - 2);
  size_t begin = 1;
  while (begin < line.size() && IsSpace(line[begin])) ++begin;
  size_t end = begin;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  if (end > begin) --end;
  return line.substr(begin, end - begin);
}

// Hands the file's text to text(piece) and lineFeed() in order: the comment lines, an empty line,
// then each block with an empty line after it, but those that leftOut flags (see LeaveOut). Render
// and Write both walk the file through it, so that the text and the bytes on disk never differ but
// for the line ends.
template <class Entries, class Text, class LineFeed>
void WalkFile(bool utf8Mark, const std::vector<CommentLine>& comments, const Entries& entries,
              const std::vector<bool>& leftOut, Text text, LineFeed lineFeed) {
  // The flags go by position: an AddAnim after LeaveOut would shift every one behind it.
  assert(leftOut.empty() || leftOut.size() == entries.Size());
  if (utf8Mark) text(kUtf8Mark);
  for (const CommentLine& comment : comments) {
    text(comment);
    // A last line of a file without its line feed gets one, or the next line would join it.
    if (!comment.empty() && comment.back() != '\n') lineFeed();
  }
  lineFeed();
  size_t block = 0;
  entries.ForEach([&](std::string_view id, std::string_view lines) {
    if (!leftOut.empty() && leftOut[block++]) return;
    text("[");
    text(id);
    text("]");
    lineFeed();
    text(lines);
    if (!lines.empty() && lines.back() != '\n') lineFeed();
    lineFeed();
  });
}

// Blocks in a given order, walked as the set's entries are.
struct BlockList {
  const std::vector<AnimEntry>& blocks;
  size_t Size() const { return blocks.size(); }
  template <class F>
  void ForEach(F f) const {
    for (const AnimEntry& block : blocks)
      f(std::string_view(block.animId), std::string_view(block.lines));
  }
};

// The bytes of the file that WalkFile walks, in text mode (every line feed a CR LF). One pass to
// size the buffer, one to fill it: a file of a million blocks is copied once.
template <class Entries>
std::string RenderWalk(bool utf8Mark, const std::vector<CommentLine>& comments,
                       const Entries& entries, const std::vector<bool>& leftOut) {
  size_t size = 0;
  WalkFile(
      utf8Mark, comments, entries, leftOut,
      [&](std::string_view piece) { size += platform::TextModeSize(piece); }, [&] { size += 2; });
  std::string bytes(size, '\0');
  char* out = bytes.data();
  WalkFile(
      utf8Mark, comments, entries, leftOut,
      [&](std::string_view piece) { out = platform::PutTextMode(out, piece); },
      [&] {
        *out++ = '\r';
        *out++ = '\n';
      });
  // The sizing pass and the filling pass walk the same pieces.
  assert(out == bytes.data() + bytes.size());
  return bytes;
}

}  // namespace

bool AnimParamsFile::ReadExisting() { return ReadNamed(OwnFileName(), true); }

bool AnimParamsFile::ReadVersion(int32_t type, const std::string& name) {
  animType = type;
  initialized = true;
  entries.Clear(TypeInfo(type).ordering);
  comments.clear();
  leftOut.clear();
  addedCount = 0;
  initialized = ReadNamed(name, false);
  return initialized;
}

bool AnimParamsFile::ReadNamed(const std::string& name, bool missingAllowed) {
  std::string text;
  utf8Mark = false;
  const platform::ReadResult read =
      platform::ReadTextFile(disk, disk.ResolvePath(name), &text, &readStamp);
  switch (read.status) {
    case platform::ReadStatus::kMissing:
      if (!missingAllowed) {
        console->Say(kFileUnreadable, name);
        SayWhy(*console, name, read.reason);
        return false;
      }
      console->Say(kFileMissing, name);
      return true;
    case platform::ReadStatus::kUnreadable:
      console->Say(kFileUnreadable, name);
      SayWhy(*console, name, read.reason);
      return false;
    case platform::ReadStatus::kOk:
      break;
  }
  std::string_view content = text;
  switch (MarkOf(content)) {
    case TextMark::kNone:
      break;
    case TextMark::kUtf8:
      // Not part of the first line, which would otherwise not start a block.
      content.remove_prefix(kUtf8Mark.size());
      utf8Mark = true;
      break;
    case TextMark::kWide:
      console->Say(kFileUnreadable, name);
      console->SayError(kSystemReason, name, kWideText);
      return false;
  }
  if (const size_t marker = ConflictMarkerLine(content); marker != 0) {
    console->Say(kFileUnreadable, name);
    console->SayError(kUnresolvedConflict, name, std::to_string(marker));
    return false;
  }
  // The blocks go in all at once, sorted and merged in one pass as the scan's ids do, which lays
  // their records out in the set's order for the walks after. Their lines are lowered in the text
  // itself, and ids and lines are views of it until the merge copies them.
  TextPieces ids(text.data()), lines(text.data());
  const auto ownText = [&](std::string_view piece) {
    return text.data() + (piece.data() - text.data());
  };
  platform::LineReader reader(content);
  std::string_view line;
  bool more = reader.Next(&line);
  while (more) {
    // last: the line that ended the block, lower-cased when the block ran to the end of the file.
    std::string_view last = line;
    // The reader never hands out an empty line, so its first byte is there to look at.
    assert(!line.empty());
    if (line[0] == '[') {
      const std::string_view id = HeaderId(line);
      const char* linesBegin = nullptr;
      size_t linesSize = 0;
      std::string_view piece;
      while (reader.Next(&piece)) {
        assert(!piece.empty());
        if (piece[0] == '\n') {
          last = piece;
          break;
        }
        LowerInPlace(ownText(piece), piece.size());
        if (linesBegin == nullptr) linesBegin = piece.data();
        linesSize += piece.size();
        last = piece;
      }
      // A block's lines follow each other in the text.
      assert(linesBegin == nullptr || linesBegin + linesSize == last.data() + last.size() ||
             last[0] == '\n');
      // The idle ordering lowers each id it places in a set that holds one already: every id but
      // the first, which the merge lowers where a later one passes or stops at it.
      if (IsIdle(animType) && !ids.empty()) LowerInPlace(ownText(id), id.size());
      ids.push_back(id);
      lines.push_back(linesBegin == nullptr ? std::string_view()
                                            : std::string_view(linesBegin, linesSize));
    }
    if (last[0] == '/') comments.emplace_back(last);
    more = reader.Next(&line);
  }
  if (!initialized) {
    // Every block is refused, as AddAnim refuses it.
    for (size_t i = 0; i < ids.size(); ++i) console->Say(kNotInitialized);
    return true;
  }
  std::vector<bool> stored;
  entries.StoreAll(ids, lines, &stored);
  return true;
}

std::string AnimParamsFile::RenderBytes() const {
  return RenderWalk(utf8Mark, comments, entries, leftOut);
}

std::string RenderFileBytes(bool utf8Mark, const std::vector<CommentLine>& comments,
                            const std::vector<AnimEntry>& blocks) {
  return RenderWalk(utf8Mark, comments, BlockList{blocks}, std::vector<bool>());
}

bool AnimParamsFile::Write(const std::string* rendered) {
  const std::string& name = OwnFileName();
  if (!initialized) {
    console->Say(kNotInitialized);
    return false;
  }
  // Two lvalues, so that the bytes rendered ahead are not copied.
  std::string own;
  if (rendered == nullptr) own = RenderBytes();
  const platform::WriteResult written = disk.ReplaceFileBytes(
      disk.ResolvePath(name), rendered != nullptr ? *rendered : own, &readStamp);
  switch (written.status) {
    case platform::WriteStatus::kOk:
      SayLeftBehind(*console, written.left, name);
      break;
    case platform::WriteStatus::kCannotOpen:
      console->Say(kCannotOpen, name);
      SayWhy(*console, name, written.reason);
      return false;
    case platform::WriteStatus::kCannotWrite:
      console->Say(kCannotWrite, name);
      SayWhy(*console, name, written.reason);
      SayLeftBehind(*console, written.left, name);
      return false;
    case platform::WriteStatus::kChanged:
      // An artist saved the file since it was read: that save is kept, and the run's additions
      // wait for the next run.
      console->Say(console->RunsAgain() ? kFileChangedWatched : kFileChanged, name);
      SayLeftBehind(*console, written.left, name);
      return false;
  }
  initialized = false;
  return true;
}

}  // namespace animparams
