// The parameter-file reader and writer. Input: the anim type ('1' to '9', see TypeOf), then the
// file's bytes. The file is rewritten on disk; the text written must hold every comment line and
// the first block of every id read, each once, in the set's order; for the standard sets, reading
// that text and writing it again must give the same bytes. A file holding git's conflict markers
// is refused and keeps its bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "animparams/anim_params_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/dry_run_file_system.h"
#include "platform/text_file.h"
#include "tests/set_test_support.h"
#include "tests/text_mode.h"

namespace {

using animparams::AnimParamsFile;

// The text that one Init and Write of the type's set give: on disk, or through a dry run's disk,
// which keeps the file in memory.
std::string ReadAndWrite(int type, bool onDisk, testing_support::SetSurroundings& io) {
  platform::DryRunFileSystem dryRun(io.disk);
  platform::FileSystem& disk = onDisk ? static_cast<platform::FileSystem&>(io.disk) : dryRun;
  AnimParamsFile set(disk, io.console);
  fuzzing::Check(set.Init(type), "an existing regular file is read");
  fuzzing::Check(set.Write(), "a prepared set is written");
  return fuzzing::WrittenText(disk, set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzzing::PrivateWorkDir workDir;
  const int type = fuzzing::TypeOf(data[0]);
  const std::string name = animparams::TypeInfo(type).defaultFileName + 2;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzing::WriteFile(name, bytes);

  testing_support::SetSurroundings io;
  const fuzzing::Mark mark = fuzzing::MarkOf(bytes);
  if (mark == fuzzing::Mark::kWide) {
    AnimParamsFile set(io.disk, io.console);
    fuzzing::Check(!set.Init(type), "a UTF-16 or UTF-32 file is refused");
    const std::string shown = animparams::TypeInfo(type).defaultFileName;
    fuzzing::Check(io.Said() == "AnimParams file can not be read!!! <" + shown + ">\nAddAnims: " +
                                    shown + ": UTF-16 or UTF-32 text is not supported\n",
                   "a refused file is named, with its reason");
    std::string kept;
    io.disk.ReadFileBytes(name, &kept);
    fuzzing::Check(kept == bytes, "a refused file keeps its bytes");
    return 0;
  }
  std::string unread = testing_support::DecodeTextMode(bytes);
  if (mark == fuzzing::Mark::kUtf8) unread.erase(0, 3);
  if (fuzzing::HasConflictMarker(unread)) {
    AnimParamsFile set(io.disk, io.console);
    fuzzing::Check(!set.Init(type), "a file holding conflict markers is refused");
    std::string kept;
    io.disk.ReadFileBytes(name, &kept);
    fuzzing::Check(kept == bytes, "a refused file keeps its bytes");
    return 0;
  }
  const std::string written = ReadAndWrite(type, true, io);
  fuzzing::Check(io.Said().empty(), "reading an existing file prints nothing");
  std::string_view text = written;
  std::string decoded = testing_support::DecodeTextMode(bytes);
  if (mark == fuzzing::Mark::kUtf8) {
    fuzzing::Check(text.substr(0, 3) == fuzzing::kUtf8Mark, "a UTF-8 mark is written back");
    text.remove_prefix(3);
    decoded.erase(0, 3);
  }
  const fuzzing::ReadModel read = fuzzing::ModelRead(decoded);
  fuzzing::CheckWritten(text, type, read.comments, fuzzing::FirstOfEachId(read.blocks));

  if (type != animparams::Idl) {
    fuzzing::Check(ReadAndWrite(type, false, io) == written,
                   "a written file reads and writes back unchanged");
  }
  return 0;
}
