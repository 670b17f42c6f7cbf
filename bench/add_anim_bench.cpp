// AddAnim under both orderings, n ids into an empty set: the index makes a load O(n log n).
#include <benchmark/benchmark.h>

#include "animparams/anim_params_file.h"
#include "bench/bench_support.h"

namespace {

using animparams::AnimEntry;
using animparams::AnimParamsFile;

// Blocks as the reader hands them over (no announcement, so nothing is printed).
void LoadBlocks(benchmark::State& state, int32_t type, const std::vector<std::string>& ids) {
  bench_support::EnterEmptyWorkDir();
  bench_support::Surroundings io;
  AnimParamsFile set(io.disk, io.console);
  AnimEntry block;
  block.lines = "//new anim\nspeed=2\n";
  for (auto _ : state) {
    set.Init(type);
    for (const std::string& id : ids) {
      block.animId = id;
      set.AddAnim(block.animId, &block);
    }
    benchmark::DoNotOptimize(set.Size());
  }
  state.SetComplexityN(static_cast<int64_t>(ids.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ids.size()));
}

void BM_AddAnimSuffixOrdering(benchmark::State& state) {
  LoadBlocks(state, animparams::A, bench_support::StandardIds(static_cast<size_t>(state.range(0))));
}

void BM_AddAnimIdleOrdering(benchmark::State& state) {
  LoadBlocks(state, animparams::Idl, bench_support::IdleIds(static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_AddAnimSuffixOrdering)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_AddAnimIdleOrdering)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
