// A run that writes nothing: every Write is checked and compared with the file on disk instead.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"

namespace driver {

class DryRun {
 public:
  // From now on the set's Write makes the real write's checks and records whether its file would
  // change, and writes nothing. The set must outlive its Write.
  void Watch(animparams::AnimParamsFile& set);

  // Prints one line for each file that would change, in the order of the writes, then the
  // closing line.
  void Report() const;

  bool AnyChange() const { return !changes_.empty(); }

 private:
  struct Watched {
    DryRun* run;
    const animparams::AnimParamsFile* set;
  };
  struct Change {
    std::string heldName;
    size_t added;
  };

  static animparams::WriteOutcome Write(void* context, const std::string& heldName,
                                        std::string_view text);

  std::deque<Watched> watched_;  // a deque, so that each writer keeps its context's address
  std::vector<Change> changes_;
};

}  // namespace driver
