// The parameter-file reader and writer. Input: the anim type ('1' to '9', see TypeOf), then the
// file's bytes. The file is rewritten on disk; the text written must hold every comment line and
// the first block of every id read, each once, in the set's order; for the standard sets, reading
// that text and writing it again must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "animparams/anim_params_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_file.h"

namespace {

using animparams::AnimParamsFile;
using animparams::WriteOutcome;

// The text that one Init and Write of the type's set give. On disk, the file then holds that text
// in text mode; otherwise Write hands it over without touching the disk.
std::string ReadAndWrite(int type, bool onDisk) {
  AnimParamsFile set;
  std::string written;
  if (!onDisk) set.SetWriter(fuzzing::KeepWrittenText, &written);
  fuzzing::Check(set.Init(type), "an existing regular file is read");
  fuzzing::Check(set.Write(), "a prepared set is written");
  if (onDisk) {
    std::string bytes;
    const std::string& name = set.OwnFileName();
    fuzzing::Check(platform::ReadFileBytes(name.substr(2), &bytes) == platform::ReadStatus::kOk,
                   "the written file is there");
    written = set.Render();
    fuzzing::Check(bytes == platform::EncodeTextMode(written), "the file holds what Render gives");
  } else {
    fuzzing::Check(written == set.Render(), "Write writes what Render gives");
  }
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzzing::PrivateWorkDir workDir;
  const int type = fuzzing::TypeOf(data[0]);
  const std::string name = animparams::kDefaultFileNames[static_cast<size_t>(type - 1)] + 2;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzing::WriteFile(name, bytes);

  fuzzing::StartCapture();
  const std::string written = ReadAndWrite(type, true);
  fuzzing::Check(fuzzing::TakeCapture().empty(), "reading an existing file prints nothing");
  const fuzzing::ReadModel read = fuzzing::ModelRead(platform::DecodeTextMode(bytes));
  fuzzing::CheckWritten(written, type, read.comments, fuzzing::FirstOfEachId(read.blocks));

  if (type != animparams::Idl) {
    fuzzing::Check(ReadAndWrite(type, false) == written,
                   "a written file reads and writes back unchanged");
  }
  return 0;
}
