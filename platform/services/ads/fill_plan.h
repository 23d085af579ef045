#pragma once
// What an advert network's loads do: fill after a delay, have nothing to
// give, fail with a message, or (the default) fill now and then fail, drawn
// from a seeded generator so a run repeats. A load takes its outcome from the
// plan in force when it starts.

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace rw::ads {

enum class FillKind { Default, Fill, Empty, Fail };

struct FillPlan {
  FillKind kind = FillKind::Default;
  std::string message;                // what a failing load reports (Fail)
  std::optional<double> loadSeconds;  // none: the usual delay
};

struct LoadOutcome {
  enum class Result { Filled, NoFill, Failed };
  Result result = Result::Filled;
  double delaySeconds = 0;
  std::string message;  // NoFill and Failed
};

// One per network, each with a seed of its own.
class FillSource {
 public:
  static constexpr double kLoadSeconds = 1.0;                        // Fill, Empty and Fail
  static constexpr double kMinDefaultSeconds = 0.5, kMaxDefaultSeconds = 2.0;
  static constexpr double kDefaultNoFillChance = 0.06, kDefaultFailChance = 0.04;
  static constexpr const char* kNoFillMessage = "No fill";
  static constexpr const char* kDefaultFailMessage = "Network error";

  explicit FillSource(uint32_t seed) : rng_(seed) {}

  const FillPlan& plan() const { return plan_; }
  void setPlan(FillPlan plan) { plan_ = std::move(plan); }
  LoadOutcome next();

 private:
  FillPlan plan_;
  std::mt19937 rng_;
};

// "fill", "empty", "fail" (and "default") as a kind; none for other words.
std::optional<FillKind> fillKindFromName(const std::string& name);

}  // namespace rw::ads
