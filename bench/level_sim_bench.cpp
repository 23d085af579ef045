// How much faster than real time a whole level runs headless: career level 1
// driven to its finish by the scenario autopilot, boot included (the host,
// the scene scan, the store, the play scene's load). Each run is timed on the
// wall clock from the host's creation to the result screen; the level's own
// time is the game's real time at the end (frames x 1/60 s). Prints the ratio
// (game seconds per wall second) of every run, then their median and 99th
// percentile (the slow end), and the median time of boot alone.
//
//   build/default/bench/level_sim_bench [runs]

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
  double gameSeconds;
  double ratio() const { return gameSeconds / wallSeconds; }
};

bool runOnce(bool drive, Run* out) {
  rw::HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  options.headless = true;
  const rw::scenario::Script script = rw::scenario::parseScript(std::string(kBoot) + (drive ? kDrive : ""));
  std::ostringstream log;
  const auto start = std::chrono::steady_clock::now();
  int failed = 0;
  double gameSeconds = 0;
  {
    rw::scenario::Runner runner(options, log);
    failed = runner.run(script);
    gameSeconds = runner.host().engine().clock().realtimeSinceStartup();
  }
  const auto end = std::chrono::steady_clock::now();
  if (failed != 0) {
    std::fprintf(stderr, "level 1 did not boot or finish:\n%s\n", log.str().c_str());
    return false;
  }
  *out = {std::chrono::duration<double>(end - start).count(), gameSeconds};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> ratios;
  std::vector<double> boots;
  for (int i = 0; i < runs; ++i) {
    Run boot;
    if (!runOnce(false, &boot)) return 1;
    boots.push_back(boot.wallSeconds * 1000.0);
    Run run;
    if (!runOnce(true, &run)) return 1;
    std::printf("run %d: %.1f s of level in %.3f s of wall time: %.0fx real time\n", i + 1, run.gameSeconds,
                run.wallSeconds, run.ratio());
    ratios.push_back(run.ratio());
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(boots.begin(), boots.end());
  std::printf("boot alone (host, scan, store, the play scene's load and first frame): median %.1f ms\n",
              boots[boots.size() / 2]);
  // The 99th percentile of "how fast" is the slow end: the low ratio.
  const double median = ratios[ratios.size() / 2];
  const double slow = ratios[std::min(ratios.size() - 1, size_t(0.01 * double(ratios.size())))];
  std::printf("career level 1 by autodrive, boot included: median %.0fx real time, p99 (slowest) %.0fx (goal >= 1000x)\n",
              median, slow);
  return 0;
}
