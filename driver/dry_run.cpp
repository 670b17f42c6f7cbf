#include "driver/dry_run.h"

#include "animparams/messages.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace driver {

void DryRun::Watch(animparams::AnimParamsFile& set) {
  watched_.push_back({this, &set});
  set.SetWriter(&DryRun::Write, &watched_.back());
}

animparams::WriteOutcome DryRun::Write(void* context, const std::string& heldName,
                                       std::string_view text) {
  const Watched& watched = *static_cast<const Watched*>(context);
  const std::string path = platform::ResolvePath(heldName);
  // What the real write would find before it touches anything; Write then prints the message.
  const bool writable = platform::CheckWritable(path) == platform::WriteStatus::kOk;
  std::string current;
  const bool same = platform::ReadFileBytes(path, &current) == platform::ReadStatus::kOk &&
                    current == platform::EncodeTextMode(text);
  // A file that cannot be written still counts when it differs: the tree is not up to date.
  if (!same) watched.run->changes_.push_back({heldName, watched.set->AddedCount()});
  return writable ? animparams::WriteOutcome::kWritten : animparams::WriteOutcome::kCannotOpen;
}

void DryRun::Report() const {
  for (const Change& change : changes_)
    animparams::Say(animparams::kWouldChange, change.heldName, std::to_string(change.added));
  animparams::Say(animparams::kDryRunDone);
}

}  // namespace driver
