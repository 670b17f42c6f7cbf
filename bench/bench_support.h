// What the benchmarks share: a working directory of their own and realistic anim ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "animparams/messages.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

namespace bench_support {

// The real disk, and a console that drops what is said, for the sets of a benchmark.
struct Surroundings {
  class Dropped final : public platform::Output {
   public:
    void Write(std::string_view) override {}
  };
  platform::RealFileSystem disk;
  Dropped dropped;
  animparams::Console console{dropped, dropped};
};

// Makes a fresh temporary directory the working directory (once per process), with empty
// parameter files, so that Init reads nothing and prints nothing.
void EnterEmptyWorkDir();

// n distinct ids in a shuffled order: "a_80_walk_03" for the standard types, "i12_walk_03" (some
// with capitals) for the idle type.
std::vector<std::string> StandardIds(size_t n);
std::vector<std::string> IdleIds(size_t n);

// A parameter file as Write leaves it (blocks in the set's order, CR LF), one block of three lines
// per id. Needs EnterEmptyWorkDir.
std::string ParamFileText(int32_t type, const std::vector<std::string>& ids);

}  // namespace bench_support
