#include "driver/run.h"

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "animparams/messages.h"
#include "driver/dry_run.h"

namespace driver {
namespace {

using animparams::AnimParamsFile;
using animparams::Console;
using platform::FileSystem;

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

// Cuts name to the part before its last ".", or leaves it whole when it has none; in place, so
// that a large directory costs no second string per name.
void KeepNamePart(std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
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
bool Scan(int type, AnimParamsFile& set, FileSystem& disk, Console& console) {
  const char* pattern = kSourcePatterns[type - 1];
  std::vector<std::string> found = disk.FindEntries(pattern);
  for (std::string& animId : found) {
    if (HasControlByte(animId)) {
      console.Say(animparams::kUnusableName, PatternDirectory(pattern));
      continue;
    }
    KeepNamePart(animId);
    if (IsSymmetric(type) && !animId.empty() && (animId.back() == 's' || animId.back() == 'S'))
      continue;
    set.AddAnim(animId);
  }
  return !found.empty();
}

// Enters each directory in turn; false (with a message on standard error) at the first that fails.
bool EnterDirectories(const std::vector<std::string>& directories, FileSystem& disk,
                      Console& console) {
  for (const std::string& dir : directories) {
    switch (disk.EnterDirectory(dir)) {
      case platform::EnterStatus::kOk:
        continue;
      case platform::EnterStatus::kMissing:
        console.SayError(animparams::kNoSuchDirectory, dir);
        return false;
      case platform::EnterStatus::kNotDirectory:
        console.SayError(animparams::kNotADirectory, dir);
        return false;
      case platform::EnterStatus::kCannotEnter:
        console.SayError(animparams::kCannotEnterDirectory, dir);
        return false;
    }
  }
  return true;
}

// The run over the nine types; a dry run writes every set through itself.
int RunTypes(FileSystem& disk, Console& console, DryRun* dryRun) {
  const auto write = [&](AnimParamsFile& set) {
    if (dryRun != nullptr) {
      dryRun->Write(set);
    } else {
      set.Write();
    }
  };
  console.Say(animparams::kAddingStandardAnims);
  AnimParamsFile standard[kStandardTypes] = {
      {disk, console}, {disk, console}, {disk, console}, {disk, console},
      {disk, console}, {disk, console}, {disk, console}, {disk, console},
  };
  for (int type = 1; type <= kStandardTypes; ++type) {
    if (!standard[type - 1].Init(type)) {
      console.Say(animparams::kInitError);
      return -1;
    }
  }
  for (int type = 1; type <= kStandardTypes; ++type) Scan(type, standard[type - 1], disk, console);
  for (AnimParamsFile& set : standard) write(set);

  console.Say(animparams::kBetweenRuns);
  console.Say(animparams::kAddingIdleAnims);
  AnimParamsFile idle(disk, console);
  if (!idle.Init(animparams::Idl)) {
    console.Say(animparams::kInitError);
    return -1;
  }
  if (!Scan(animparams::Idl, idle, disk, console)) return -1;
  write(idle);
  console.Say(animparams::kEnd);
  return 0;
}

}  // namespace

int Run(const Options& options, FileSystem& disk, Console& console) {
  if (!EnterDirectories(options.directories, disk, console)) return kExitUsage;
  if (!options.dryRun) return RunTypes(disk, console, nullptr);
  DryRun dryRun(disk);
  const int status = RunTypes(dryRun.Disk(), console, &dryRun);
  // Also after a failed run: the files written before the failure are listed.
  const bool changes = dryRun.Report(console);
  if (status == 0 && options.check && changes) return kExitWouldChange;
  return status;
}

}  // namespace driver
