// Cost of the progress store: one committed write, one read from memory, and
// opening a store that holds a thousand keys. Files go to the temp folder
// (set TMPDIR to measure another disk).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/support/bench_folder.h"
#include "platform/engine/store.h"

namespace rw {
namespace {

using rw::bench::BenchFolder;

void fillKeys(ProgressStore& store, int count) {
  for (int i = 0; i < count; ++i) store.setInt("key" + std::to_string(i), i);
}

void BM_SetIntCommitted(benchmark::State& state) {
  BenchFolder folder("store_bench", "write");
  ProgressStore store(folder.file());
  fillKeys(store, 100);
  int value = 0;
  for (auto _ : state) store.setInt("TotalEarning", ++value);
  state.counters["persistent"] = store.persistent() ? 1 : 0;
}
BENCHMARK(BM_SetIntCommitted)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  BenchFolder folder("store_bench", "read");
  ProgressStore store(folder.file());
  fillKeys(store, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("key500"));
}
BENCHMARK(BM_GetInt);

void BM_OpenWithThousandKeys(benchmark::State& state) {
  BenchFolder folder("store_bench", "open");
  {
    ProgressStore store(folder.file());
    fillKeys(store, 1000);
  }
  for (auto _ : state) {
    ProgressStore store(folder.file());
    benchmark::DoNotOptimize(store.getInt("key999"));
  }
}
BENCHMARK(BM_OpenWithThousandKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace rw
