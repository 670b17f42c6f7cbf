// A configured name of many components, as the configuration's check meets it (SameFile of two
// names of one file that is not there): the disk's work must grow with the name's length, not
// with its depth times its length. 1 KB, 100 KB and 1 MB of 200-byte components; the floor beside
// each walks the same bytes once, component by component, and does nothing else.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_support.h"

namespace {

// A name of about bytes bytes: components of 200 bytes below a directory that is not there.
std::string DeepName(size_t bytes) {
  std::string name = "missing";
  while (name.size() + 200 < bytes) name += "\\" + std::string(199, 'd');
  return name + "\\a.ini";
}

void BM_SameFileOfADeepName(benchmark::State& state) {
  bench_support::EnterEmptyWorkDir();
  bench_support::Surroundings io;
  const std::string name = DeepName(static_cast<size_t>(state.range(0)));
  const std::string other = ".\\" + name;
  for (auto _ : state) benchmark::DoNotOptimize(io.disk.SameFile(name, other));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * name.size()));
}

// The floor: each component of both names found once.
void BM_ComponentsOfADeepName(benchmark::State& state) {
  const std::string name = DeepName(static_cast<size_t>(state.range(0)));
  const std::string other = ".\\" + name;
  for (auto _ : state) {
    size_t parts = 0;
    for (const std::string* text : {&name, &other}) {
      for (const char* at = text->data(); at != nullptr; ++parts) {
        const void* next =
            std::memchr(at, '\\', static_cast<size_t>(text->data() + text->size() - at));
        at = next == nullptr ? nullptr : static_cast<const char*>(next) + 1;
      }
    }
    benchmark::DoNotOptimize(parts);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * name.size()));
}

}  // namespace

// One size of each after the other, so that the two see the same machine.
BENCHMARK(BM_SameFileOfADeepName)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ComponentsOfADeepName)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Complexity(benchmark::oN);
