// The three-way merge of --merge. Input: the anim type ('1' to '9', see TypeOf), then the bytes of
// BASE and OURS and THEIRS, parted by NUL bytes (THEIRS takes the rest). A version that the reader
// refuses fails the merge and leaves OURS as it was; otherwise a side equal to BASE gives the
// other side as the reader and writer give it, two equal sides give that side, and every merge
// is clean but where both sides changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "animparams/anim_params_file.h"
#include "animparams/param_merge.h"
#include "fuzz/fuzz_support.h"
#include "tests/set_test_support.h"

namespace {

using animparams::MergeStatus;

// Merges the three texts in files of their own; the status and OURS's bytes after it.
MergeStatus Merge(int type, std::string_view base, std::string_view ours, std::string_view theirs,
                  std::string* merged) {
  fuzzing::WriteFile("base", base);
  fuzzing::WriteFile("ours", ours);
  fuzzing::WriteFile("theirs", theirs);
  testing_support::SetSurroundings io;
  const MergeStatus status =
      animparams::MergeParamFiles(io.disk, io.console, type, "base", "ours", "theirs", "file");
  io.disk.ReadFileBytes("ours", merged);
  return status;
}

// The bytes that the reader and writer give for text, or nothing when the reader refuses it.
bool Rewritten(int type, std::string_view text, std::string* bytes) {
  fuzzing::WriteFile("version", text);
  testing_support::SetSurroundings io;
  animparams::AnimParamsFile set(io.disk, io.console);
  if (!set.ReadVersion(type, "version")) return false;
  *bytes = set.RenderBytes();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzzing::PrivateWorkDir workDir;
  const int type = fuzzing::TypeOf(data[0]);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view parts[3];
  for (int i = 0; i < 2; ++i) {
    const size_t nul = rest.find('\0');
    parts[i] = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  parts[2] = rest;
  const std::string_view base = parts[0], ours = parts[1], theirs = parts[2];

  std::string baseBytes, oursBytes, theirsBytes, merged;
  const bool readable = Rewritten(type, base, &baseBytes) && Rewritten(type, ours, &oursBytes) &&
                        Rewritten(type, theirs, &theirsBytes);
  const MergeStatus status = Merge(type, base, ours, theirs, &merged);
  if (!readable) {
    fuzzing::Check(status == MergeStatus::kFailed, "an unreadable version fails the merge");
    fuzzing::Check(merged == ours, "a failed merge leaves OURS as it was");
    return 0;
  }
  fuzzing::Check(status != MergeStatus::kFailed, "readable versions merge");
  std::string again;
  fuzzing::Check(Merge(type, base, ours, base, &again) == MergeStatus::kClean && again == oursBytes,
                 "merge(base, ours, base) is ours");
  fuzzing::Check(
      Merge(type, base, base, theirs, &again) == MergeStatus::kClean && again == theirsBytes,
      "merge(base, base, theirs) is theirs");
  fuzzing::Check(Merge(type, base, ours, ours, &again) == MergeStatus::kClean && again == oursBytes,
                 "merge(base, ours, ours) is ours");
  return 0;
}
