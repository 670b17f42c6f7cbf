// The three-way merge of a parameter file. Each version is read by the set's own reader, so the
// three hold their blocks in the set's order, one block per id ignoring case. The result keeps
// ours' order and takes theirs' blocks in at their places under the ordering; a clean merge of two
// runs' outputs is then the file that a run on the union of their anims writes.
#include "animparams/param_merge.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/anim_text.h"

namespace animparams {
namespace {

// One version's blocks, and where each id ignoring case stands among them.
struct Version {
  std::vector<AnimEntry> blocks;
  std::unordered_map<std::string, size_t> byId;

  explicit Version(const AnimParamsFile& set) {
    blocks.reserve(set.Size());
    set.ForEachEntry([&](std::string_view id, std::string_view lines) {
      blocks.push_back({std::string(id), std::string(lines)});
    });
    byId.reserve(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) byId.emplace(Folded(blocks[i].animId), i);
  }
  static std::string Folded(std::string_view id) {
    std::string folded(id);
    LowerInPlace(folded);
    return folded;
  }
  const AnimEntry* Find(const std::string& folded) const {
    const auto found = byId.find(folded);
    return found == byId.end() ? nullptr : &blocks[found->second];
  }
};

std::string WithLineFeed(std::string_view lines) {
  std::string out(lines);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// A conflicting block's lines: both versions between git's markers (a deleted side is empty).
std::string ConflictLines(std::string_view ours, std::string_view theirs) {
  return "<<<<<<< ours\n" + WithLineFeed(ours) + "=======\n" + WithLineFeed(theirs) +
         ">>>>>>> theirs\n";
}

// A comment line as compared: the last line of a file may lack its line feed.
std::string_view CommentText(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// The comment lines: ours in their order, theirs' additions after the comment that stands before
// them in theirs; a line of base that one side deleted stays deleted.
std::vector<CommentLine> MergeComments(const std::vector<CommentLine>& base,
                                       const std::vector<CommentLine>& ours,
                                       const std::vector<CommentLine>& theirs) {
  // A side that left them as they were takes the other's, in its order.
  if (ours == base) return theirs;
  if (theirs == base) return ours;
  std::unordered_set<std::string_view> inBase, inOurs, inTheirs;
  for (const CommentLine& line : base) inBase.insert(CommentText(line));
  for (const CommentLine& line : ours) inOurs.insert(CommentText(line));
  for (const CommentLine& line : theirs) inTheirs.insert(CommentText(line));
  std::vector<CommentLine> merged;
  for (const CommentLine& line : ours) {
    const std::string_view text = CommentText(line);
    if (inBase.count(text) != 0 && inTheirs.count(text) == 0) continue;
    merged.push_back(line);
  }
  size_t at = 0;  // where theirs' next addition goes
  std::unordered_set<std::string_view> added;
  for (const CommentLine& line : theirs) {
    const std::string_view text = CommentText(line);
    if (inOurs.count(text) != 0) {
      for (size_t i = 0; i < merged.size(); ++i) {
        if (CommentText(merged[i]) == text) at = i + 1;
      }
      continue;
    }
    if (inBase.count(text) != 0 || !added.insert(text).second) continue;
    merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(at), line);
    ++at;
  }
  return merged;
}

}  // namespace

bool MergeTypeOf(platform::FileSystem& disk, Console& console, std::string_view path,
                 int32_t* type) {
  *type = A;
  AnimParamsFile configured(disk, console);
  if (!configured.LoadConfig(kConfigFileName)) return false;
  // Names compared as the tool holds them: either separator, a leading ".", case ignored.
  const auto plain = [](std::string_view name) {
    std::string out(name);
    for (char& c : out) {
      if (c == '\\') c = '/';
    }
    while (out.size() > 2 && out.compare(0, 2, "./") == 0) out.erase(0, 2);
    return out;
  };
  const std::string held = plain(path);
  const std::string idle = plain(configured.FileName(SlotOf(Idl)));
  const std::string defaultName = plain(TypeInfo(Idl).defaultFileName);
  const std::string_view last = std::string_view(held).substr(held.rfind('/') + 1);
  if (CompareIgnoringCase(held, idle) == 0 || CompareIgnoringCase(last, defaultName) == 0)
    *type = Idl;
  return true;
}

MergeStatus MergeParamFiles(platform::FileSystem& disk, Console& console, int32_t type,
                            const std::string& base, const std::string& ours,
                            const std::string& theirs, std::string_view shown) {
  AnimParamsFile baseSet(disk, console), oursSet(disk, console), theirsSet(disk, console);
  if (!baseSet.ReadVersion(type, base) || !oursSet.ReadVersion(type, ours) ||
      !theirsSet.ReadVersion(type, theirs))
    return MergeStatus::kFailed;
  const Version b(baseSet), o(oursSet), t(theirsSet);
  // A side that changed no block takes the other's blocks as they stand, in its order (an idle
  // file's equal keys too).
  const auto same = [](const std::vector<AnimEntry>& x, const std::vector<AnimEntry>& y) {
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](const AnimEntry& p, const AnimEntry& q) {
             return p.animId == q.animId && p.lines == q.lines;
           });
  };
  const bool oursKept = same(o.blocks, b.blocks), theirsKept = same(t.blocks, b.blocks);

  std::vector<AnimEntry> merged;
  merged.reserve(o.blocks.size() + t.blocks.size());
  std::vector<std::string> conflicts;
  const auto conflict = [&](const std::string& id, std::string_view oursLines,
                            std::string_view theirsLines) {
    conflicts.push_back(id);
    return AnimEntry{id, ConflictLines(oursLines, theirsLines)};
  };
  for (const AnimEntry& block : oursKept ? t.blocks : o.blocks) {
    if (oursKept || theirsKept) {
      merged.push_back(block);
      continue;
    }
    const std::string folded = Version::Folded(block.animId);
    const AnimEntry* inBase = b.Find(folded);
    const AnimEntry* inTheirs = t.Find(folded);
    if (inTheirs == nullptr) {
      // Added by ours, or deleted by theirs: gone unless ours changed it.
      if (inBase == nullptr) {
        merged.push_back(block);
      } else if (inBase->lines != block.lines) {
        merged.push_back(conflict(block.animId, block.lines, ""));
      }
      continue;
    }
    if (block.lines == inTheirs->lines || (inBase != nullptr && inBase->lines == inTheirs->lines)) {
      merged.push_back(block);
    } else if (inBase != nullptr && inBase->lines == block.lines) {
      merged.push_back(*inTheirs);
    } else {
      merged.push_back(conflict(block.animId, block.lines, inTheirs->lines));
      continue;
    }
    // An id whose case only theirs changed takes theirs' spelling.
    merged.back().animId =
        inBase != nullptr && inBase->animId == block.animId ? inTheirs->animId : block.animId;
  }
  // Theirs' own blocks, in their order, each at its place among ours' under the set's ordering.
  std::vector<AnimEntry> fromTheirs;
  for (const AnimEntry& block : t.blocks) {
    if (oursKept || theirsKept) break;
    const std::string folded = Version::Folded(block.animId);
    if (o.Find(folded) != nullptr) continue;
    const AnimEntry* inBase = b.Find(folded);
    if (inBase == nullptr) {
      fromTheirs.push_back(block);
    } else if (inBase->lines != block.lines) {
      fromTheirs.push_back(conflict(block.animId, "", block.lines));
    }
  }
  if (!fromTheirs.empty()) {
    const bool idle = IsIdle(type);
    const auto before = [idle](const AnimEntry& x, const AnimEntry& y) {
      return (idle ? CompareIdleIds(x.animId, y.animId) : CompareSuffixOrder(x.animId, y.animId)) <
             0;
    };
    std::vector<AnimEntry> all;
    all.reserve(merged.size() + fromTheirs.size());
    size_t i = 0, j = 0;
    while (i < merged.size() || j < fromTheirs.size()) {
      if (j == fromTheirs.size() || (i < merged.size() && !before(fromTheirs[j], merged[i]))) {
        all.push_back(std::move(merged[i++]));
      } else {
        all.push_back(std::move(fromTheirs[j++]));
      }
    }
    merged = std::move(all);
  }

  const bool mark = oursSet.HasUtf8Mark() == baseSet.HasUtf8Mark() ? theirsSet.HasUtf8Mark()
                                                                   : oursSet.HasUtf8Mark();
  const std::string bytes = RenderFileBytes(
      mark, MergeComments(baseSet.Comments(), oursSet.Comments(), theirsSet.Comments()), merged);
  const platform::WriteResult written =
      disk.ReplaceFileBytes(disk.ResolvePath(ours), bytes, &oursSet.ReadStamp());
  switch (written.status) {
    case platform::WriteStatus::kOk:
      break;
    case platform::WriteStatus::kCannotOpen:
      console.Say(kCannotOpen, ours);
      SayWhy(console, ours, written.reason);
      return MergeStatus::kFailed;
    case platform::WriteStatus::kCannotWrite:
      console.Say(kCannotWrite, ours);
      SayWhy(console, ours, written.reason);
      return MergeStatus::kFailed;
    case platform::WriteStatus::kChanged:
      console.Say(kFileChanged, ours);
      return MergeStatus::kFailed;
  }
  for (const std::string& id : conflicts) console.Say(kMergeConflict, id, shown);
  return conflicts.empty() ? MergeStatus::kClean : MergeStatus::kConflict;
}

}  // namespace animparams
