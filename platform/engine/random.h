#pragma once
// Every random choice of the game draws from here, so a seed repeats a run.

#include <cstdint>
#include <random>

namespace rw {

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 20261223;
  void seed(uint32_t s) { engine_.seed(s); }
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

 private:
  std::mt19937 engine_{kDefaultSeed};
};

}  // namespace rw
