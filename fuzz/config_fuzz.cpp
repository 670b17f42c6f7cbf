// The configuration reader. Input: the bytes of AddAnims.cfg. The slots must hold what the file's
// header and value lines give (never a line feed in a name), the rest their defaults, with the
// message of a header that lacks its value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "animparams/anim_params_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_file.h"
#include "tests/set_test_support.h"
#include "tests/text_mode.h"

namespace {

// Indexed by slot, in step with kDefaults below. The ninth stem has no underscore, so the header
// of slot 8 reads "[IdlAnims.ini file]".
constexpr const char* kStems[9] = {"a_", "b_", "c_", "d_", "as_", "bs_", "cs_", "ds_", "Idl"};
constexpr const char* kDefaults[9] = {
    ".\\a_Anims.ini",  ".\\b_Anims.ini",  ".\\c_Anims.ini",  ".\\d_Anims.ini",  ".\\as_Anims.ini",
    ".\\bs_Anims.ini", ".\\cs_Anims.ini", ".\\ds_Anims.ini", ".\\IdlAnims.ini",
};

std::string Header(int slot) { return std::string("[") + kStems[slot] + "Anims.ini file]"; }

// The whole line must match, case aside, line feed included. A header that ends the file without a
// line feed therefore gives -1 and is not counted as lacking its value; one with a blank after the
// bracket gives -1 too.
int HeaderSlot(std::string_view line) {
  for (int slot = 0; slot < 9; ++slot) {
    if (fuzzing::Folded(line) == fuzzing::Folded(Header(slot) + "\n")) return slot;
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::PrivateWorkDir workDir;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("AddAnims.cfg", bytes);

  // What the file must give: header lines name the slot of the line after them.
  std::array<std::string, 9> slots;
  for (int slot = 0; slot < 9; ++slot) slots[static_cast<size_t>(slot)] = kDefaults[slot];
  std::vector<std::string_view> lines;
  const fuzzing::Mark mark = fuzzing::MarkOf(bytes);
  // rest and lines are views into text, so text has to outlive them. The mark is judged on the raw
  // bytes, but its three bytes are cut from the decoded text.
  const std::string text = testing_support::DecodeTextMode(bytes);
  std::string_view rest = text;
  if (mark == fuzzing::Mark::kUtf8) rest.remove_prefix(3);
  if (mark == fuzzing::Mark::kWide) rest = {};  // unread: every slot keeps its default
  // A file holding git's conflict markers is unread too.
  const bool marked = mark != fuzzing::Mark::kWide && fuzzing::HasConflictMarker(rest);
  if (marked) rest = {};
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    // A line keeps its line feed, which HeaderSlot needs for its match. Each piece has at least
    // one character, so the loop ends and value.back() below has something to read.
    const size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    lines.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  int missingValue = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int slot = HeaderSlot(lines[i]);
    if (slot < 0) continue;
    // Nothing follows this header: its slot keeps what it held so far, and slots filled earlier
    // keep their values.
    if (i + 1 == lines.size()) {
      missingValue = slot;
      break;
    }
    // The line after a header is its value whatever it holds, and is not tested as a header
    // itself. With the a_ header, the b_ header and then "x", slot 0 gets the text of the b_
    // header, and "x" is passed over. A header that comes again overwrites its slot.
    std::string_view value = lines[++i];
    if (value.back() == '\n') value.remove_suffix(1);
    slots[static_cast<size_t>(slot)] = std::string(value);
  }

  testing_support::SetSurroundings io;
  animparams::AnimParamsFile set(io.disk, io.console);
  const bool loaded = set.LoadConfig("AddAnims.cfg");
  const std::string said = io.Said();
  // Compared before the outcome is looked at: a load that fails must still leave the names given
  // up to that point.
  for (int slot = 0; slot < 9; ++slot) {
    fuzzing::Check(set.FileName(slot).find('\n') == std::string::npos,
                   "no slot name holds a line feed");
    fuzzing::Check(set.FileName(slot) == slots[static_cast<size_t>(slot)],
                   "each slot holds the last value named for it, or its default");
  }
  if (mark == fuzzing::Mark::kWide) {
    fuzzing::Check(!loaded && said ==
                                  "Configuration file can not be read!!! <AddAnims.cfg>\n"
                                  "AddAnims: AddAnims.cfg: UTF-16 or UTF-32 text is not "
                                  "supported\n",
                   "a UTF-16 or UTF-32 configuration is refused, with its reason");
  } else if (marked) {
    // rfind from position 0 tests for a prefix, which leaves the line number after it open.
    fuzzing::Check(!loaded && said.rfind("Configuration file can not be read!!! <AddAnims.cfg>\n"
                                         "AddAnims: AddAnims.cfg: unresolved merge conflict (line ",
                                         0) == 0,
                   "a configuration holding conflict markers is refused");
  } else if (missingValue >= 0) {
    fuzzing::Check(!loaded, "a header without its value fails");
    fuzzing::Check(
        said == "Set a valid filename for " + Header(missingValue) + " in <AddAnims.cfg>\n",
        "a header without its value is named");
  } else if (loaded) {
    fuzzing::Check(said.empty(), "a configuration that loads prints nothing");
  } else {
    fuzzing::Check(
        said == "Two anim types share the file <" + set.FileName(0) + "> in <AddAnims.cfg>\n",
        "a complete configuration fails only for a shared file");
  }
  return 0;
}
