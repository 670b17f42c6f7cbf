// One anim parameter file in memory: its blocks in order, its comment lines, the nine file names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animparams/anim_types.h"
#include "animparams/messages.h"
#include "animparams/ordered_entries.h"
#include "platform/file_system.h"

namespace animparams {

inline constexpr char kConfigFileName[] = "AddAnims.cfg";

// One anim's block: its id and its parameter lines back to back, each with its line feed (the
// last line of a file may lack it).
struct AnimEntry {
  std::string animId;
  std::string lines;
};

// One comment line of a parameter file, with its line feed (the last line of a file may lack it).
using CommentLine = std::string;

class AnimParamsFile {
 public:
  // The set reads and writes through onDisk and says its messages on sayOn; both must outlive it.
  AnimParamsFile(platform::FileSystem& onDisk, Console& sayOn);
  // The entries hold pointers back into themselves, so a set stays where it was made.
  AnimParamsFile(const AnimParamsFile&) = delete;
  AnimParamsFile& operator=(const AnimParamsFile&) = delete;

  // From now on the set says its messages on sayOn, which must outlive it.
  void SayOn(Console& sayOn) { console = &sayOn; }

  // Starts the set afresh for an anim type: reads the configuration and the existing file.
  // Type 0 is refused with a message and leaves the set as it was. Returns initialized.
  bool Init(int32_t type);

  // Fills the file slots from the configuration file, or with the defaults when it is not there.
  // False (with a message) for a section header without a value, an unreadable file, or two
  // slots that name the same file.
  bool LoadConfig(const std::string& configName);

  // Reads the parameter file of the set's slot; a missing one is no failure. False (with a
  // message) when the file is there but cannot be read.
  bool ReadExisting();

  // Starts the set afresh for an anim type without a configuration and reads the file of the held
  // name as ReadExisting reads the set's own: one version of a merge. False (with a message) when
  // it is missing or cannot be read.
  bool ReadVersion(int32_t type, const std::string& name);

  // Inserts a block in the set's order unless the set already holds the id ignoring case. No
  // entry means an anim found on disk: a new-anim block is made for it and announced. Under the
  // idle ordering the caller's text may be lower-cased in place.
  void AddAnim(std::string& animId, const AnimEntry* entry = nullptr);
  // AddAnim of an anim found on disk, whose name stays as the caller holds it.
  void AddAnim(std::string_view foundId);
  // AddAnim of each anim found on disk, in turn: the same entries and messages, but where the
  // ordering allows it, one sort and one merge instead of a search and an insertion per id.
  // FoundIds: a std::vector<std::string_view>, or a directory's platform::NameList cut to its ids,
  // which spares a run over a large directory a second list of views.
  template <class FoundIds>
  void AddAnims(const FoundIds& foundIds);

  // The lines of a new anim's block in this set: "//new anim", and "symmetric=true" after it in
  // the symmetric types.
  std::string_view NewAnimLines() const;

  // Writes the set to the file of its slot; true when written, and the set is then done. Refused
  // (with a message) when the file is no longer the one that ReadExisting read. rendered, when
  // given, holds what RenderBytes gives for the set as it is.
  bool Write(const std::string* rendered = nullptr);

  // The bytes that Write writes, in text mode (every line feed a CR LF), byte-order mark included.
  std::string RenderBytes() const;

  // RenderBytes and Write leave out every block whose flag is set: one flag per block, in the order
  // ForEachEntry hands them out. The set must not change again before it is written.
  void LeaveOut(std::vector<bool> flags) { leftOut = std::move(flags); }

  // Calls f(animId, lines) for every block in the set's order, without a copy.
  template <class F>
  void ForEachEntry(F f) const {
    entries.ForEach(f);
  }

  const std::string& FileName(int slot) const { return fileNames[static_cast<size_t>(slot)]; }
  // The name of the file that this set reads and writes, as held.
  const std::string& OwnFileName() const { return fileNames[static_cast<size_t>(Slot())]; }
  const std::vector<CommentLine>& Comments() const { return comments; }
  bool HasUtf8Mark() const { return utf8Mark; }
  // The file as the last read found it.
  const platform::FileStamp& ReadStamp() const { return readStamp; }
  size_t Size() const { return entries.Size(); }
  // How many new anims AddAnim has announced since Init.
  size_t AddedCount() const { return addedCount; }

 private:
  // ReadExisting of the file of a held name; a missing one is a failure unless missingAllowed.
  bool ReadNamed(const std::string& name, bool missingAllowed);
  int Slot() const { return SlotOf(animType); }

  platform::FileSystem& disk;
  Console* console;  // see SayOn
  std::array<std::string, kSlotCount> fileNames;
  bool initialized = false;
  int32_t animType = 0;
  std::vector<CommentLine> comments;
  // The file as ReadExisting found it: Write replaces only that file, and puts its mark back.
  platform::FileStamp readStamp;
  bool utf8Mark = false;

  OrderedEntries entries;     // the blocks, in the order of animType
  std::vector<bool> leftOut;  // empty, or one flag per block: see LeaveOut
  std::string lowered;        // AddAnim's copy of a found id that the idle ordering lowers
  size_t addedCount = 0;
};

// The bytes that Write writes for a file of these comment lines and blocks in this order (without
// a set's ordering): a merge's result.
std::string RenderFileBytes(bool utf8Mark, const std::vector<CommentLine>& comments,
                            const std::vector<AnimEntry>& blocks);

}  // namespace animparams
