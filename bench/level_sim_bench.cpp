// How much faster than real time a whole level runs headless: career level 1
// driven to its finish by the scenario autopilot, boot included (the host,
// the scene scan, the store, the play scene's load). Each run is timed on the
// wall clock from the host's creation to the result screen; the level's own
// time is the game's real time at the end (frames x 1/60 s). Prints the ratio
// (game seconds per wall second) of every run, then their median and 99th
// percentile (the slow end), and the median time of boot alone. The same
// figures on the main thread's processor time follow: on a machine shared
// with other work they move far less than wall time does.
//
//   build/default/bench/level_sim_bench [runs]

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "platform/engine/engine.h"

namespace {

constexpr const char* kBoot = R"(store int modeSelect 1
store int Vehicle 1
store int info 1
store int Level 1
store string GameOver ""
start "GamePlay"
)";
constexpr const char* kDrive = R"(autodrive within 400
expect store string GameOver "LevelComplete"
expect scene "Game Over"
)";

struct Run {
  double wallSeconds;
  double cpuSeconds;  // the main thread's
  double gameSeconds;
  double ratio() const { return gameSeconds / wallSeconds; }
  double cpuRatio() const { return gameSeconds / cpuSeconds; }
};

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The 99th percentile of "how fast" is the slow end: the low ratio.
double slowEnd(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(0.01 * double(values.size())))];
}

bool runOnce(bool drive, Run* out) {
  rw::HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  options.headless = true;
  const rw::scenario::Script script = rw::scenario::parseScript(std::string(kBoot) + (drive ? kDrive : ""));
  std::ostringstream log;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = threadCpuSeconds();
  int failed = 0;
  double gameSeconds = 0;
  {
    rw::scenario::Runner runner(options, log);
    failed = runner.run(script);
    gameSeconds = runner.host().engine().clock().realtimeSinceStartup();
  }
  const auto end = std::chrono::steady_clock::now();
  const double cpuEnd = threadCpuSeconds();
  if (failed != 0) {
    std::fprintf(stderr, "level 1 did not boot or finish:\n%s\n", log.str().c_str());
    return false;
  }
  *out = {std::chrono::duration<double>(end - start).count(), cpuEnd - cpuStart, gameSeconds};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> ratios, cpuRatios, boots, cpuBoots;
  for (int i = 0; i < runs; ++i) {
    Run boot;
    if (!runOnce(false, &boot)) return 1;
    boots.push_back(boot.wallSeconds * 1000.0);
    cpuBoots.push_back(boot.cpuSeconds * 1000.0);
    Run run;
    if (!runOnce(true, &run)) return 1;
    std::printf("run %d: %.1f s of level in %.3f s of wall time (%.3f s on the main thread): %.0fx real time (%.0fx)\n",
                i + 1, run.gameSeconds, run.wallSeconds, run.cpuSeconds, run.ratio(), run.cpuRatio());
    ratios.push_back(run.ratio());
    cpuRatios.push_back(run.cpuRatio());
  }
  std::printf("boot alone (host, scan, store, the play scene's load and first frame): median %.1f ms (%.1f ms on the main thread)\n",
              median(boots), median(cpuBoots));
  std::printf("career level 1 by autodrive, boot included: median %.0fx real time, p99 (slowest) %.0fx (goal >= 1000x)\n",
              median(ratios), slowEnd(ratios));
  std::printf("  on the main thread's time: median %.0fx, p99 (slowest) %.0fx\n", median(cpuRatios), slowEnd(cpuRatios));
  return 0;
}
