#include "platform/engine/clock.h"

#include <algorithm>

namespace rw {

void Clock::beginFrame(double realSeconds) {
  realDelta_ = std::max(0.0, realSeconds);
  realTime_ += realDelta_;
  const double recent = *std::max_element(recentRealDeltas_.begin(), recentRealDeltas_.end());
  deltaTime_ = std::min(realDelta_ * timeScale_, std::max(kMaxFrameSeconds, kStallFactor * recent * timeScale_));
  recentRealDeltas_[nextRecent_] = realDelta_;
  nextRecent_ = (nextRecent_ + 1) % kRecentFrames;
  time_ += deltaTime_;
  ++frames_;
}

bool Clock::takeFixedStep() {
  // A tiny tolerance keeps 0.02-second steps from slipping a frame on rounding.
  if (static_cast<double>(fixedSteps_ + 1) * kFixedDeltaSeconds > time_ + 1e-9) return false;
  ++fixedSteps_;
  return true;
}

}  // namespace rw
