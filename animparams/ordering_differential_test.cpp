// The indexed AddAnim against the plain linear scan, over many random sequences of ids: after every
// call the order, the stored case of every id, the lines, the caller's text and what was printed
// must be the same. Seeded and reproducible: ADDANIMS_DIFF_SEED=<seed> repeats a run, and
// ADDANIMS_DIFF_SEQUENCES=<n> changes its length.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "platform/name_list.h"
#include "platform/passing_file_system.h"
#include "platform/text_file.h"
#include "tests/memory_file_system.h"
#include "tests/reference_add_anim.h"
#include "tests/seeded_cases.h"
#include "tests/set_test_support.h"
#include "tests/test_support.h"
#include "tests/text_mode.h"

namespace {

using animparams::AnimEntry;
using animparams::AnimParamsFile;

// An empty disk, whose replacements only keep the bytes, so that the sequences of a test all
// start from nothing.
class KeepingDisk final : public platform::PassingFileSystem {
 public:
  KeepingDisk() : PassingFileSystem(emptyDisk) {}
  platform::WriteResult ReplaceFileBytes(const std::string&, std::string_view bytes,
                                         const platform::FileStamp* = nullptr) override {
    kept.assign(bytes);
    return platform::WriteStatus::kOk;
  }
  std::string kept;

 private:
  testing_support::MemoryFileSystem emptyDisk;
};

// A set over a KeepingDisk, saying its messages into a string.
struct KeptSet {
  KeepingDisk disk;
  platform::StringOutput said;
  animparams::Console console{said, said};
  AnimParamsFile set{disk, console};
};

std::string Format(const std::string& format, const std::string& text) {
  const size_t at = format.find("%s");
  return format.substr(0, at) + text + format.substr(at + 2);
}

std::string Shown(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// What the ids look like: the shapes that make the orderings differ (short ones, idle keys with
// signs, zeros and blanks, shared suffixes, and earlier ids again in another case), the shapes of
// large trees (see TreeShaped), or idle ids of few keys, mostly with capitals (see CapitalIdle).
enum class Shapes { kVaried, kTrees, kIdleCapitals };

class IdMaker {
 public:
  IdMaker(uint32_t seed, Shapes shapes) : random_(seed), shapes_(shapes) {}

  std::string Next() {
    std::string id;
    if (shapes_ != Shapes::kVaried) {
      const bool again = Pick(5) == 0 && !made_.empty();
      id = again                       ? Recased(made_[Pick(made_.size())])
           : shapes_ == Shapes::kTrees ? TreeShaped()
                                       : CapitalIdle();
      made_.push_back(id);
      return id;
    }
    switch (Pick(10)) {
      case 0:
      case 1:
        id = Short();
        break;
      case 2:
      case 3:
      case 4:
        id = IdleShaped();
        break;
      case 5:
      case 6:
        id = SuffixShaped();
        break;
      default:
        id = made_.empty() ? Short() : Recased(made_[Pick(made_.size())]);
        break;
    }
    made_.push_back(id);
    return id;
  }

  std::string Lines() {
    // Also the new-anim texts, which a set keeps without a copy of its own.
    static const char* const kLines[] = {"speed=2\n", "//kept\n",     "loop=1\n",        "x\n",
                                         "tail",      "//new anim\n", "symmetric=true\n"};
    std::string lines;
    for (size_t n = Pick(4); n > 0; --n) lines += kLines[Pick(7)];
    return lines;
  }

  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

 private:
  std::string Short() {
    static const char kAlphabet[] = "aAkKbB_019 +-\xe9";
    std::string id;
    for (size_t n = Pick(9); n > 0; --n) id += kAlphabet[Pick(sizeof kAlphabet - 1)];
    return id;
  }

  std::string IdleShaped() {
    static const char* const kFirst[] = {"k", "K", "j", "J", " ", "x", "\xe9", "_", "1"};
    static const char* const kNumber[] = {"1",
                                          "01",
                                          "2",
                                          "+1",
                                          "-2",
                                          " 3",
                                          "",
                                          "007",
                                          "2147483648",
                                          "-2147483649",
                                          "99999999999999999999"};
    static const char* const kJoin[] = {"_", "_", "_", "", "_ ", " _"};
    // Words around ten bytes, and with a zero byte, where the index's key prefix ends.
    static const std::string kWord[] = {"wave",
                                        "Wave",
                                        "WAVE",
                                        "nod",
                                        "b",
                                        "a",
                                        "",
                                        "y",
                                        "wave x",
                                        "Wave y",
                                        "wave_long",
                                        "wave_long_",
                                        "wave_long_0",
                                        "wave_long_01",
                                        "Wave_Long_02",
                                        "wave_lo",
                                        std::string("wave\0", 5),
                                        std::string("wave\0_long_0", 12)};
    return std::string(kFirst[Pick(9)]) + kNumber[Pick(11)] + kJoin[Pick(6)] + kWord[Pick(18)];
  }

  std::string SuffixShaped() {
    static const char* const kPrefix[] = {"a_80_", "A_80_", "x_80_", "b_50_", "a_80", "k1_"};
    // Suffixes around sixteen bytes too, where the index's key prefix ends.
    static const std::string kSuffix[] = {"walk",
                                          "Walk",
                                          "WALK",
                                          "walk_03",
                                          "walk_3",
                                          "walk2",
                                          "run",
                                          "Run",
                                          "",
                                          "jump",
                                          "walk_cycle_loop",
                                          "walk_cycle_loop_",
                                          "walk_cycle_loop_1",
                                          "Walk_Cycle_Loop_2",
                                          std::string("walk\0", 5),
                                          std::string("walk_cycle_loop\0", 16)};
    return std::string(kPrefix[Pick(6)]) + kSuffix[Pick(16)];
  }

  // Ids as large trees hold them: 200 shared characters that differ near the end, a realistic
  // shared part ("a_80_hero_knight_sword_climb_00001"), idle ids with capitals; each with the
  // type prefixes of both orderings, so that a set sees them under either.
  std::string TreeShaped() {
    static const char* const kPrefix[] = {"a_80_", "A_80_", "i1_", "I12_", "k1_"};
    static const char* const kWords[] = {"walk", "Walk", "climb", "look", "Look", "wave"};
    static const char kEnd[] = "aA0_9z";
    std::string id = kPrefix[Pick(5)];
    switch (Pick(3)) {
      case 0:
        while (id.size() < 200) id += "hero_knight_sword_";
        id.resize(200);
        for (size_t n = Pick(9); n > 0; --n) id += kEnd[Pick(sizeof kEnd - 1)];
        break;
      case 1:
        id += std::string("hero_knight_sword_") + kWords[Pick(6)] + "_" +
              std::to_string(10000 + Pick(200)).substr(Pick(2));
        break;
      default:
        id += std::string(kWords[Pick(6)]) + "_" + std::to_string(Pick(30));
        break;
    }
    return id;
  }

  // Idle ids as a tree with capitals holds them (I12_Look_03), of few keys, so that a merge sees
  // long runs of one key, ids equal but for case, and keys equal but for the number's zeros; now
  // and then in lower case, which lowers nothing.
  std::string CapitalIdle() {
    static const char* const kFirst[] = {"I", "i", "K", "k", "J"};
    static const char* const kWord[] = {"Look_03", "look_03", "LOOK_03", "Look_04",
                                        "Wave",    "wave_1",  "Nod",     "nod x"};
    std::string number = std::to_string(Pick(Pick(4) == 0 ? 200 : 12));
    if (Pick(6) == 0) number = "0" + number;
    std::string id = std::string(kFirst[Pick(5)]) + number + "_" + kWord[Pick(8)];
    if (Pick(8) == 0) animparams::LowerInPlace(id);
    return id;
  }

  std::string Recased(std::string id) {
    for (char& c : id) {
      if (Pick(2) == 0) continue;
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 32);
      else if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 32);
    }
    return id;
  }

  std::mt19937 random_;
  Shapes shapes_;
  std::vector<std::string> made_;
};

std::string Describe(const std::vector<AnimEntry>& entries) {
  std::string out;
  for (const AnimEntry& e : entries) out += " " + Shown(e.animId) + "=" + Shown(e.lines);
  return out;
}

struct Sequence {
  std::string failure;   // the first difference found, with the calls that led to it
  std::string printed;   // what the indexed set printed, with a mark after every call
  std::string expected;  // what the plain set printed, with the same marks
};

// Runs one random sequence on set (re-initialized for it) and on a plain set side by side. A
// length of 0 picks a short random one; the entries are compared after every checkEvery-th call.
// A batch above 0 hands the ids found on disk to AddAnims, in batches of about that many (the
// entries compared after each), and half of such sequences but those of capital idle ids find
// only lower-case ids, which lower nothing.
Sequence RunSequence(KeptSet& kept, int32_t type, uint32_t seed, size_t length = 0,
                     size_t checkEvery = 1, Shapes shapes = Shapes::kVaried, size_t batch = 0) {
  AnimParamsFile& set = kept.set;
  Sequence result;
  IdMaker maker(seed, shapes);
  reference::PlainSet plain;
  std::string calls;

  kept.said.Take();
  set.Init(type);
  plain.initialized = true;
  plain.animType = type;
  plain.printed = Format(animparams::kFileMissing, set.OwnFileName());

  // Mostly as the run does it: the file's blocks first, then the anims found on disk; sometimes
  // mixed freely.
  const bool mixed = maker.Pick(4) == 0;
  const size_t count = length != 0 ? length : 1 + maker.Pick(48);
  const size_t fromFile = mixed ? 0 : maker.Pick(count + 1);
  const bool writeAtEnd = maker.Pick(4) == 0;
  const bool lowerFound = batch > 0 && shapes != Shapes::kIdleCapitals && maker.Pick(2) == 0;
  std::vector<std::string> pending;  // found ids not yet handed to AddAnims
  size_t handOvers = 0;
  for (size_t call = 0; call < count && result.failure.empty(); ++call) {
    const bool block = mixed ? maker.Pick(2) == 0 : call < fromFile;
    std::string id = maker.Next();
    std::string mine, theirs;
    // Hands the found ids so far to AddAnims, which the plain set has taken one by one.
    // Every second time as a listing's names, the way a run hands over a directory.
    const auto handOver = [&]() {
      if (handOvers++ % 2 == 0) {
        const std::vector<std::string_view> views(pending.begin(), pending.end());
        set.AddAnims(views);
      } else {
        platform::NameList listing;
        for (const std::string& found : pending) listing.Add(found);
        set.AddAnims(listing);
      }
      pending.clear();
      calls += "\n  (all at once)";
    };
    if (batch > 0 && !block) {
      if (lowerFound) animparams::LowerInPlace(id);
      pending.push_back(id);
      std::string copy = id;
      plain.AddAnim(copy);
      calls += "\n  found " + Shown(id);
      if (maker.Pick(batch) != 0 && call + 1 != count) continue;  // the batch goes on
      handOver();
      mine = theirs = id;  // AddAnims takes views: no caller's text to compare
    } else if (block) {
      if (!pending.empty()) handOver();
      // The reader hands over its block record with the record's own id as the anim id.
      AnimEntry record{id, maker.Lines()};
      AnimEntry plainRecord = record;
      set.AddAnim(record.animId, &record);
      plain.AddAnim(plainRecord.animId, &plainRecord);
      mine = record.animId;
      theirs = plainRecord.animId;
      calls += "\n  block " + Shown(id);
    } else if (call % 2 == 0) {
      mine = theirs = id;
      set.AddAnim(mine);
      plain.AddAnim(theirs);
      calls += "\n  disk  " + Shown(id);
    } else {
      // As the scan hands over a found name: a view, so the name stays as it was.
      mine = theirs = id;
      set.AddAnim(std::string_view(mine));
      plain.AddAnim(theirs);
      if (mine == id) mine = theirs;  // else the comparison below reports the changed name
      calls += "\n  found " + Shown(id);
    }
    const std::string mark = "\x01 after call " + std::to_string(call) + "\n";
    kept.said.Write(mark);
    plain.printed += mark;

    if (mine == theirs && (call + 1) % checkEvery != 0 && call + 1 != count) continue;
    const std::vector<AnimEntry> entries = testing_support::EntriesOf(set);
    bool same = mine == theirs && entries.size() == plain.entries.size();
    for (size_t i = 0; same && i < entries.size(); ++i) {
      same = entries[i].animId == plain.entries[i].animId &&
             entries[i].lines == plain.entries[i].lines;
    }
    if (!same) {
      result.failure = "after" +
                       (calls.size() > 4000 ? "..." + calls.substr(calls.size() - 4000) : calls) +
                       "\nindexed:" + Describe(entries) + "  caller's text " + Shown(mine) +
                       "\nplain:  " + Describe(plain.entries) + "  caller's text " + Shown(theirs);
    }
  }
  if (result.failure.empty() && writeAtEnd) {
    set.Write();
    plain.initialized = false;
    const std::string expected = testing_support::EncodeTextMode(plain.Render({}));
    if (kept.disk.kept != expected) {
      result.failure = "after" + calls + "\nWrite gave " + Shown(kept.disk.kept) +
                       "\nplain gives " + Shown(expected);
    }
    // A written set refuses further ids.
    std::string late = "late";
    set.AddAnim(late);
    plain.AddAnim(late);
  }
  result.printed = kept.said.Take();
  result.expected = plain.printed;
  if (result.failure.empty() && result.printed != result.expected) {
    size_t at = 0;
    while (at < result.printed.size() && at < result.expected.size() &&
           result.printed[at] == result.expected[at])
      ++at;
    result.failure = "printed lines differ at byte " + std::to_string(at) + " (marks count calls)" +
                     calls + "\nindexed: " + Shown(result.printed.substr(at, 80)) +
                     "\nplain:   " + Shown(result.expected.substr(at, 80));
  }
  return result;
}

// What a sequence of the anim type found wrong, empty when nothing.
std::string Failure(int32_t type, const Sequence& run) {
  return run.failure.empty() ? std::string()
                             : "anim type " + std::to_string(type) + ": " + run.failure;
}

const int32_t kTypes[] = {animparams::A, animparams::AS, animparams::Idl};

TEST(OrderingDifferential, IndexedAddAnimEqualsThePlainScan) {
  const uint64_t sequences = testing_support::EnvNumber("ADDANIMS_DIFF_SEQUENCES", 12000);
  KeptSet kept;  // one set reused, so Init must clear what the last sequence left
  testing_support::ForEachSeededCase("sequence", 1000003u, sequences,
                                     [&](uint64_t i, uint32_t seed) {
                                       const int32_t type = kTypes[i % 3];
                                       return Failure(type, RunSequence(kept, type, seed));
                                     });
}

// Sets large enough that the index splits its chunks and searches across them.
TEST(OrderingDifferential, LongSequencesAcrossManyChunks) {
  KeptSet kept;
  testing_support::ForEachSeededCase("long sequence", 7919u, 3, [&](uint64_t i, uint32_t seed) {
    const Sequence run = RunSequence(kept, kTypes[i], seed, 6000, 97);
    EXPECT_GT(kept.set.Size(), 1500u) << "too few distinct ids to fill several chunks";
    return Failure(kTypes[i], run);
  });
}

// The shapes of large trees, where the index keys tie and the full comparisons decide: short
// sequences, and long ones across many chunks.
TEST(OrderingDifferential, ShapesOfLargeTrees) {
  KeptSet kept;
  testing_support::ForEachSeededCase(
      "tree-shaped sequence", 104729u, 1503, [&](uint64_t i, uint32_t seed) {
        const int32_t type = kTypes[i % 3];
        const bool isLong = i >= 1500;
        return Failure(type, RunSequence(kept, type, seed, isLong ? 6000 : 0, isLong ? 97 : 1,
                                         Shapes::kTrees));
      });
}

// The scan's ids handed over all at once, to be sorted and merged: the same entries, case and
// messages as one id after the other, in random sequences, in the shapes of large trees, and in
// long ones that fill many chunks of the index.
TEST(OrderingDifferential, FoundIdsAllAtOnceEqualThePlainScan) {
  KeptSet kept;
  testing_support::ForEachSeededCase(
      "sequence in batches", 15485863u, 6012, [&](uint64_t i, uint32_t seed) {
        const int32_t type = kTypes[i % 3];
        const Shapes shapes = i % 2 == 1 ? Shapes::kTrees : Shapes::kVaried;
        const bool isLong = i >= 6000;
        return Failure(type, RunSequence(kept, type, seed, isLong ? 6000 : 0, 1, shapes,
                                         isLong ? 1000 : 1 + i % 16));
      });
}

// Idle ids with capitals handed over all at once: where a merge's ids and the set's entries end up
// lowered, as each id's scan would have lowered them. Sets that start empty (the first id lowers
// nothing) or with blocks of the file, batches from one id to thousands, and long sequences whose
// merges cross many chunks of the index.
TEST(OrderingDifferential, IdleIdsWithCapitalsAllAtOnceEqualThePlainScan) {
  KeptSet kept;
  testing_support::ForEachSeededCase(
      "capital idle sequence", 32452843u, 3006, [&](uint64_t i, uint32_t seed) {
        const bool isLong = i >= 3000;
        const size_t batch = isLong ? 200 + 2900 * (i % 3) : 1 + i % 40;
        return Failure(animparams::Idl, RunSequence(kept, animparams::Idl, seed, isLong ? 6000 : 0,
                                                    1, Shapes::kIdleCapitals, batch));
      });
}

// A file read gives the set that its blocks give one AddAnim after the other: the reader sorts
// and merges them all at once, lowering under the idle ordering what the scans would have lowered
// (also equal keys, ids equal but for case, and the first block, which nothing lowers as it goes
// in). Lines are lowered as read; the written bytes are compared too.
TEST(OrderingDifferential, AFileReadEqualsItsBlocksOneByOne) {
  static const char* const kLines[] = {"speed=2\n",    "//Kept\n",         "Loop=1\n",
                                       "//new anim\n", "symmetric=true\n", "X y\n"};
  static const Shapes kShapes[] = {Shapes::kVaried, Shapes::kTrees, Shapes::kIdleCapitals};
  const uint64_t files = testing_support::EnvNumber("ADDANIMS_DIFF_SEQUENCES", 12000) / 4;
  testing_support::ForEachSeededCase(
      "file", 7000003u, files, [&](uint64_t i, uint32_t seed) -> std::string {
        const int32_t type = kTypes[i % 3];
        IdMaker maker(seed, kShapes[(i / 3) % 3]);
        reference::PlainSet plain;
        plain.initialized = true;
        plain.animType = type;
        const size_t blocks = maker.Pick(16) == 0 ? 1 + maker.Pick(3000) : maker.Pick(40);
        std::string text = maker.Pick(2) == 0 ? "//top\n\n" : "";
        std::string calls;
        for (size_t b = 0; b < blocks; ++b) {
          std::string id = maker.Next();
          // A header line holds its id whole up to the final "]".
          if (id.find_first_of("\r\n") != std::string::npos) continue;
          std::string lines;
          for (size_t n = maker.Pick(3); n > 0; --n) lines += kLines[maker.Pick(6)];
          text += "[" + id + "]\n" + lines + "\n";
          animparams::LowerInPlace(lines);
          AnimEntry record{id, lines};
          plain.AddAnim(record.animId, &record);
          if (calls.size() < 4000) calls += "\n  block " + Shown(id);
        }
        const std::string name = std::string(animparams::TypeInfo(type).defaultFileName).substr(2);
        testing_support::MemorySurroundings io;
        io.disk.AddFile(name, text);
        AnimParamsFile set(io.disk, io.console);
        if (!set.Init(type)) return "anim type " + std::to_string(type) + ": not read";
        const std::vector<AnimEntry> entries = testing_support::EntriesOf(set);
        bool same = entries.size() == plain.entries.size();
        for (size_t e = 0; same && e < entries.size(); ++e) {
          same = entries[e].animId == plain.entries[e].animId &&
                 entries[e].lines == plain.entries[e].lines;
        }
        if (!same) {
          return "anim type " + std::to_string(type) + ": after" + calls +
                 "\nindexed:" + Describe(entries) + "\nplain:  " + Describe(plain.entries);
        }
        set.Write();
        const std::string expected = testing_support::EncodeTextMode(plain.Render({"//top\n"}));
        if (text.rfind("//top", 0) == 0 && io.disk.Bytes(name) != expected)
          return "anim type " + std::to_string(type) + ": written " + Shown(io.disk.Bytes(name)) +
                 "\nplain gives " + Shown(expected);
        return std::string();
      });
}

// Merges of more ids than the idle merge sorts at once, which it takes in pieces of its key range:
// the same entries, case and messages as the ids one by one (the plain scan is too slow for them).
TEST(OrderingDifferential, LargeIdleMergesEqualIdsOneByOne) {
  KeptSet merging, oneByOne;
  std::mt19937 random(20261221);
  const auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  static const char* const kFirst[] = {"I", "i", "K", "k", "J"};
  static const char* const kWord[] = {"Look_03", "look_03", "LOOK_03", "Wave", "wave_1", "Nod x"};
  std::vector<std::string> made;
  const auto next = [&]() {
    if (pick(5) == 0 && !made.empty()) {
      std::string id = made[pick(made.size())];
      for (char& c : id) {
        if (pick(2) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      }
      return id;
    }
    std::string number = std::to_string(pick(pick(3) == 0 ? 100 : 100000));
    if (pick(6) == 0) number = "0" + number;
    made.push_back(std::string(kFirst[pick(5)]) + number + "_" + kWord[pick(6)]);
    return made.back();
  };
  for (KeptSet* kept : {&merging, &oneByOne}) {
    kept->said.Take();
    kept->set.Init(animparams::Idl);
  }
  for (size_t i = 0; i < 1000; ++i) {
    const std::string id = next();
    for (KeptSet* kept : {&merging, &oneByOne}) {
      AnimEntry record{id, "speed=2\n"};
      kept->set.AddAnim(record.animId, &record);
    }
  }
  for (size_t batch : {5000, 150000, 70000}) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < batch; ++i) ids.push_back(next());
    merging.set.AddAnims(std::vector<std::string_view>(ids.begin(), ids.end()));
    for (const std::string& id : ids) oneByOne.set.AddAnim(std::string_view(id));
    const std::vector<AnimEntry> merged = testing_support::EntriesOf(merging.set);
    const std::vector<AnimEntry> expected = testing_support::EntriesOf(oneByOne.set);
    ASSERT_EQ(expected.size(), merged.size()) << "after a batch of " << batch;
    size_t differ = 0;
    while (differ < merged.size() && merged[differ].animId == expected[differ].animId &&
           merged[differ].lines == expected[differ].lines)
      ++differ;
    ASSERT_EQ(merged.size(), differ)
        << "after a batch of " << batch << ": merged " << Shown(merged[differ].animId)
        << ", one by one " << Shown(expected[differ].animId);
    ASSERT_TRUE(merging.said.Take() == oneByOne.said.Take()) << "after a batch of " << batch;
  }
}

// The reference must itself agree with the ordering's own examples, or the comparison proves
// nothing.
TEST(OrderingDifferential, PlainScanGivesTheDocumentedOrders) {
  struct Case {
    int32_t type;
    std::vector<std::string> fromDisk;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {1,
       {"a_80_run", "a_80_walk", "a_80_Jump", "A_80_RUN", "x_80_run", "b_80_zz", "c_80_walk"},
       {"a_80_Jump", "a_80_run", "x_80_run", "a_80_walk", "c_80_walk", "b_80_zz"}},
      {1,
       {"a_80_walk_2", "a_80_walk2", "a_80_walkB", "a_80_walk_b", "walk1"},
       {"walk1", "a_80_walk2", "a_80_walk_2", "a_80_walk_b", "a_80_walkB"}},
      {9, {"K2_Wave", "k1_wave", "J5_Nod"}, {"J5_Nod", "k1_wave", "k2_wave"}},
      {9, {"i1_look", "i01_look"}, {"i01_look", "i1_look"}},
      {9, {"k01_wave", "k1_wave", "K01_WAVE"}, {"k1_wave", "k01_wave"}},
      {9,
       {"x_y", "k+1_wave", "k1_wave", "k-2_b", " 3_a"},
       {" 3_a", "k-2_b", "k1_wave", "k+1_wave", "x_y"}},
  };
  for (const Case& c : cases) {
    reference::PlainSet plain;
    plain.initialized = true;
    plain.animType = c.type;
    for (std::string id : c.fromDisk) plain.AddAnim(id);
    std::vector<std::string> order;
    for (const AnimEntry& e : plain.entries) order.push_back(e.animId);
    EXPECT_EQ(c.order, order) << "first id " << c.fromDisk[0];
  }
}

}  // namespace
