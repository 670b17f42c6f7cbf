// AddAnim under both orderings, n ids into an empty set: the index makes a load O(n log n).
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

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

// A directory's ids at once into a set that holds half of them already, as a run's scan hands
// them over: one sort and one merge (the idle one in pieces, sorted ahead on threads).
void MergeFound(benchmark::State& state, int32_t type, const std::vector<std::string>& ids) {
  bench_support::EnterEmptyWorkDir();
  bench_support::Surroundings io;
  AnimParamsFile set(io.disk, io.console);
  AnimEntry block;
  block.lines = "//new anim\nspeed=2\n";
  const std::vector<std::string_view> found(ids.begin(), ids.end());
  for (auto _ : state) {
    state.PauseTiming();
    set.Init(type);
    for (size_t i = 0; i < ids.size(); i += 2) {
      block.animId = ids[i];
      set.AddAnim(block.animId, &block);
    }
    state.ResumeTiming();
    set.AddAnims(found);
    benchmark::DoNotOptimize(set.Size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ids.size()));
}

void BM_AddAnimsSuffixMerge(benchmark::State& state) {
  MergeFound(state, animparams::A, bench_support::StandardIds(static_cast<size_t>(state.range(0))));
}

void BM_AddAnimsIdleMerge(benchmark::State& state) {
  MergeFound(state, animparams::Idl, bench_support::IdleIds(static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_AddAnimsSuffixMerge)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAnimsIdleMerge)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
