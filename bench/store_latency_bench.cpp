// How long a progress store write keeps the main thread: every call is timed
// on its own and the line gives the median, the 99th percentile and the worst
// call, as a frame would feel them. Files go to the temp folder (set TMPDIR
// to measure another disk). Usage: store_latency_bench [writes per case]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_folder.h"
#include "platform/engine/store.h"

namespace {

using rw::bench::BenchFolder;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double>& sorted, double p) {
  const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index];
}

// Runs `call` `count` times on a fresh store and prints one line.
void measure(const char* name, int count, const std::function<void(rw::ProgressStore&, int)>& call) {
  BenchFolder folder("store_latency", name);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(count));
  {
    rw::ProgressStore store(folder.file());
    for (int i = 0; i < 100; ++i) store.setInt("key" + std::to_string(i), i);
    for (int i = 0; i < count; ++i) {
      const auto before = Clock::now();
      call(store, i);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%-28s writes %6d  median %8.2f us  p99 %8.2f us  worst %9.2f us\n", name, count,
              percentile(micros, 0.5), percentile(micros, 0.99), micros.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
  measure("one integer", count, [](rw::ProgressStore& store, int i) { store.setInt("TotalEarning", i); });
  measure("one string", count,
          [](rw::ProgressStore& store, int i) { store.setString("ProfileName", "Player" + std::to_string(i)); });
  // The result screen's credit: coins, score and the unlock, one after another.
  measure("result screen credit", count, [](rw::ProgressStore& store, int i) {
    store.setInt("TotalEarning", 150 * i);
    store.setInt("Score", 150 * i);
    store.setInt("UnlockedLevel", i);
  });
  // The same credit saved as one, as the result screen does it.
  measure("credit in one transaction", count, [](rw::ProgressStore& store, int i) {
    auto together = store.transaction();
    store.setInt("TotalEarning", 150 * i);
    store.setInt("Score", 150 * i);
    store.setInt("UnlockedLevel", i);
  });
  return 0;
}
