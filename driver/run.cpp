#include "driver/run.h"

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "driver/dry_run.h"
#include "platform/dir_search.h"
#include "platform/work_dir.h"

namespace driver {
namespace {

using animparams::AnimParamsFile;
using animparams::Say;

constexpr int kStandardTypes = 8;

// The source pattern of each anim type, type 1 first.
constexpr const char* kSourcePatterns[9] = {
    ".\\actors\\no_sym\\a_80\\*.anm",    ".\\actors\\no_sym\\b_50\\*.anm",
    ".\\actors\\no_sym\\c_lie\\*.anm",   ".\\actors\\no_sym\\d_stand\\*.anm",
    ".\\actors\\symmetry\\a_80\\*.anm",  ".\\actors\\symmetry\\b_50\\*.anm",
    ".\\actors\\symmetry\\c_lie\\*.anm", ".\\actors\\symmetry\\d_stand\\*.anm",
    ".\\actors\\sub_anim\\*.anm",
};

bool IsSymmetric(int type) { return type >= animparams::AS && type <= animparams::DS; }

// The name before its last ".", or the whole name when it has none.
std::string NamePart(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A control byte would break the line format of the parameter file.
bool HasControlByte(std::string_view name) {
  for (char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 0x01 && b <= 0x1f) || b == 0x7f) return true;
  }
  return false;
}

std::string_view PatternDirectory(std::string_view pattern) {
  return pattern.substr(0, pattern.rfind('\\'));
}

// Hands every entry found for the type's pattern to the set; false when the search found nothing.
bool Scan(int type, AnimParamsFile& set) {
  const char* pattern = kSourcePatterns[type - 1];
  const std::vector<std::string> found = platform::FindEntries(pattern);
  for (const std::string& name : found) {
    if (HasControlByte(name)) {
      Say(animparams::kUnusableName, PatternDirectory(pattern));
      continue;
    }
    std::string animId = NamePart(name);
    if (IsSymmetric(type) && !animId.empty() && (animId.back() == 's' || animId.back() == 'S'))
      continue;
    set.AddAnim(animId);
  }
  return !found.empty();
}

// Enters each directory in turn; false (with a message on standard error) at the first that fails.
bool EnterDirectories(const std::vector<std::string>& directories) {
  for (const std::string& dir : directories) {
    switch (platform::EnterDirectory(dir)) {
      case platform::EnterStatus::kOk:
        continue;
      case platform::EnterStatus::kMissing:
        animparams::SayError(animparams::kNoSuchDirectory, dir);
        return false;
      case platform::EnterStatus::kNotDirectory:
        animparams::SayError(animparams::kNotADirectory, dir);
        return false;
      case platform::EnterStatus::kCannotEnter:
        animparams::SayError(animparams::kCannotEnterDirectory, dir);
        return false;
    }
  }
  return true;
}

// The run over the nine types; a dry run watches every set before its Write.
int RunTypes(DryRun* dryRun) {
  Say(animparams::kAddingStandardAnims);
  AnimParamsFile standard[kStandardTypes];
  for (int type = 1; type <= kStandardTypes; ++type) {
    if (!standard[type - 1].Init(type)) {
      Say(animparams::kInitError);
      return -1;
    }
  }
  for (int type = 1; type <= kStandardTypes; ++type) Scan(type, standard[type - 1]);
  for (AnimParamsFile& set : standard) {
    if (dryRun != nullptr) dryRun->Watch(set);
    set.Write();
  }

  Say(animparams::kBetweenRuns);
  Say(animparams::kAddingIdleAnims);
  AnimParamsFile idle;
  if (!idle.Init(animparams::Idl)) {
    Say(animparams::kInitError);
    return -1;
  }
  if (!Scan(animparams::Idl, idle)) return -1;
  if (dryRun != nullptr) dryRun->Watch(idle);
  idle.Write();
  Say(animparams::kEnd);
  return 0;
}

}  // namespace

int Run(const Options& options) {
  if (!EnterDirectories(options.directories)) return kExitUsage;
  if (!options.dryRun) return RunTypes(nullptr);
  DryRun dryRun;
  const int status = RunTypes(&dryRun);
  // Also after a failed run: the files written before the failure are listed.
  dryRun.Report();
  if (status == 0 && options.check && dryRun.AnyChange()) return kExitWouldChange;
  return status;
}

}  // namespace driver
