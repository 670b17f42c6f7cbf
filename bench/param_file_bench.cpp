// The reader and the writer on large parameter files: both must be linear in the file's size.
#include <benchmark/benchmark.h>

#include <fstream>

#include "animparams/anim_params_file.h"
#include "bench/bench_support.h"

namespace {

using animparams::AnimParamsFile;

// A parameter file of n blocks, as Write leaves it, under the type's default name; returns its size
// in bytes.
size_t WriteParamFile(int32_t type, size_t n) {
  bench_support::EnterEmptyWorkDir();
  const auto ids =
      type == animparams::Idl ? bench_support::IdleIds(n) : bench_support::StandardIds(n);
  const std::string text = bench_support::ParamFileText(type, ids);
  std::ofstream(animparams::TypeInfo(type).defaultFileName + 2, std::ios::binary) << text;
  return text.size();
}

void EmptyParamFile(int32_t type) {
  std::ofstream(animparams::TypeInfo(type).defaultFileName + 2, std::ios::binary);
}

void BM_ReadExisting(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(1));
  const size_t bytes = WriteParamFile(type, static_cast<size_t>(state.range(0)));
  bench_support::Surroundings io;
  AnimParamsFile set(io.disk, io.console);
  for (auto _ : state) {
    set.Init(type);
    benchmark::DoNotOptimize(set.Size());
  }
  EmptyParamFile(type);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Write renders the set and replaces the file atomically (temporary file, fsync, rename).
void BM_Write(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(1));
  const size_t bytes = WriteParamFile(type, static_cast<size_t>(state.range(0)));
  bench_support::Surroundings io;
  AnimParamsFile set(io.disk, io.console);
  for (auto _ : state) {
    state.PauseTiming();
    set.Init(type);
    state.ResumeTiming();
    benchmark::DoNotOptimize(set.Write());
  }
  EmptyParamFile(type);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Type 1 (suffix ordering) and type 9 (idle ordering).
BENCHMARK(BM_ReadExisting)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {animparams::A}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReadExisting)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {animparams::Idl}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_Write)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {animparams::A}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
