// The whole merge. Input: the anim type ('1' to '9', see TypeOf); anim ids, one a line, up to the
// first NUL byte; after it the parameter file's bytes (no NUL: there is no file). The ids go in as
// the driver hands over names of files found, all at once. The text written must hold the first
// block of every id read and a new-anim block for every other id, each once, in the set's order;
// each id added is announced once, in the order given; the ids handed over one by one give the
// same text and messages; a standard set writes the merged text back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/dry_run_file_system.h"
#include "platform/text_file.h"
#include "tests/set_test_support.h"
#include "tests/text_mode.h"

namespace {

using animparams::AnimParamsFile;

// Names with control bytes never reach a set; the symmetric types skip names ending in "s".
bool DriverHandsOver(std::string_view id, int type) {
  for (char c : id) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return false;
  }
  const bool symmetric = type >= animparams::AS && type <= animparams::DS;
  return !(symmetric && !id.empty() && (id.back() == 's' || id.back() == 'S'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzzing::PrivateWorkDir workDir;
  const int type = fuzzing::TypeOf(data[0]);
  const std::string heldName = animparams::TypeInfo(type).defaultFileName;
  const std::string name = heldName.substr(2);
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t nul = input.find('\0');
  const std::string_view idText = input.substr(0, nul);
  std::vector<std::string> ids;
  for (size_t from = 0; from <= idText.size();) {
    const size_t end = std::min(idText.find('\n', from), idText.size());
    const std::string id(idText.substr(from, end - from));
    if (DriverHandsOver(id, type)) ids.push_back(id);
    from = end + 1;
  }
  const bool hasFile = nul != std::string_view::npos;
  const std::string_view bytes = hasFile ? input.substr(nul + 1) : std::string_view();
  if (hasFile) {
    fuzzing::WriteFile(name, bytes);
  } else {
    fuzzing::RemoveFile(name);
  }

  testing_support::SetSurroundings io;
  platform::DryRunFileSystem dryRun(io.disk);
  AnimParamsFile set(dryRun, io.console);
  const fuzzing::Mark mark = hasFile ? fuzzing::MarkOf(bytes) : fuzzing::Mark::kNone;
  if (mark == fuzzing::Mark::kWide) {
    fuzzing::Check(!set.Init(type), "a UTF-16 or UTF-32 file is refused");
    fuzzing::Check(io.Said() == "AnimParams file can not be read!!! <" + heldName +
                                    ">\nAddAnims: " + heldName +
                                    ": UTF-16 or UTF-32 text is not supported\n",
                   "a refused file is named, with its reason");
    return 0;
  }
  if (hasFile) {
    std::string unread = testing_support::DecodeTextMode(bytes);
    if (mark == fuzzing::Mark::kUtf8) unread.erase(0, 3);
    if (fuzzing::HasConflictMarker(unread)) {
      fuzzing::Check(!set.Init(type), "a file holding conflict markers is refused");
      return 0;
    }
  }
  fuzzing::Check(set.Init(type), "the set is prepared");
  set.AddAnims(std::vector<std::string_view>(ids.begin(), ids.end()));
  fuzzing::Check(set.Write(), "the merged set is written");
  const std::string written = fuzzing::WrittenText(dryRun, set);
  const std::string said = io.Said();
  {
    testing_support::SetSurroundings oneIo;
    platform::DryRunFileSystem oneDisk(oneIo.disk);
    AnimParamsFile oneByOne(oneDisk, oneIo.console);
    fuzzing::Check(oneByOne.Init(type), "the set is prepared again");
    for (const std::string& id : ids) {
      std::string animId = id;
      oneByOne.AddAnim(animId);
    }
    fuzzing::Check(oneByOne.Write(), "the set of one id after the other is written");
    fuzzing::Check(fuzzing::WrittenText(oneDisk, oneByOne) == written && oneIo.Said() == said,
                   "ids one by one give what they give all at once");
  }

  // What the run must give: the blocks read, then the new ids in the order given.
  std::string decoded = testing_support::DecodeTextMode(bytes);
  std::string_view merged = written;
  if (mark == fuzzing::Mark::kUtf8) {
    fuzzing::Check(merged.substr(0, 3) == fuzzing::kUtf8Mark, "a UTF-8 mark is written back");
    merged.remove_prefix(3);
    decoded.erase(0, 3);
  }
  const fuzzing::ReadModel read = fuzzing::ModelRead(decoded);
  std::vector<fuzzing::Block> blocks = fuzzing::FirstOfEachId(read.blocks);
  std::set<std::string> known;
  for (const fuzzing::Block& block : blocks) known.insert(fuzzing::Folded(block.id));
  std::string expected;
  if (!hasFile)
    expected = "AnimParams file does not exist!!! <" + heldName + ">\nCreating a new one.\n";
  const bool symmetric = type >= animparams::AS && type <= animparams::DS;
  for (const std::string& id : ids) {
    if (!known.insert(fuzzing::Folded(id)).second) continue;
    expected += "AnimId <" + id + "> \tadded.\n";
    blocks.push_back({id, symmetric ? "//new anim\nsymmetric=true\n" : "//new anim\n"});
  }
  fuzzing::Check(said == expected, "each new id is announced once, in the order given");
  fuzzing::CheckWritten(merged, type, read.comments, blocks);

  if (type != animparams::Idl) {
    fuzzing::WriteFile(name, testing_support::EncodeTextMode(written));
    platform::DryRunFileSystem againDisk(io.disk);
    AnimParamsFile again(againDisk, io.console);
    fuzzing::Check(again.Init(type) && again.Write(), "the merged file is read and written");
    fuzzing::Check(fuzzing::WrittenText(againDisk, again) == written,
                   "a merged file reads and writes back unchanged");
  }
  return 0;
}
