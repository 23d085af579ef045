// What loading a level's scene costs before its objects exist: the scan of
// every scene file for its name (done once a boot) and the play scene's
// preparation (its file read and parsed, prefabs expanded).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/scene_files.h"

namespace rw {
namespace {

void BM_ScanScenes(benchmark::State& state) {
  for (auto _ : state) {
    SceneLibrary library(RIDGEWAY_CONTENT_DIR);
    auto problems = library.scan();
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_ScanScenes)->Unit(benchmark::kMillisecond);

void BM_PreparePlayScene(benchmark::State& state) {
  SceneLibrary library(RIDGEWAY_CONTENT_DIR);
  library.scan();
  for (auto _ : state) {
    std::string error;
    auto prepared = library.prepare("GamePlay", &error);
    if (!prepared) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(prepared);
    // The game frees a prepared scene off its thread.
    state.PauseTiming();
    prepared.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreparePlayScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
