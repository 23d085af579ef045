#pragma once
// The frame clock. Fixed steps are counted as integers and their seconds
// derived from the count, so headless runs repeat exactly.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw {

class Clock {
 public:
  static constexpr double kFixedDeltaSeconds = 0.02;
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
  // A frame longer than this many times the longest of the frames before it
  // (as many as kRecentFrames) is a stall.
  static constexpr double kStallFactor = 4.0;
  static constexpr size_t kRecentFrames = 8;

  // Starts a frame that took `realSeconds` of wall time. Scaled time moves by
  // that times the time scale; real time by all of it. A stall (a scene
  // loading, the window held, a first frame) moves scaled time by at most
  // kMaxFrameSeconds, so the game does not leap. A low frame rate is no
  // stall: when the frames just before were long too, each keeps the whole of its
  // time, so the level clock, routines and physics follow real time at any
  // frame rate (a browser drawing on the CPU may give three a second).
  void beginFrame(double realSeconds);
  // True while another fixed step is due this frame; counts it.
  bool takeFixedStep();

  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return realDelta_; }
  double time() const { return time_; }  // scaled seconds since the start
  double realtimeSinceStartup() const { return realTime_; }
  double fixedTime() const { return static_cast<double>(fixedSteps_) * kFixedDeltaSeconds; }
  uint64_t fixedSteps() const { return fixedSteps_; }
  uint64_t frameCount() const { return frames_; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

 private:
  double deltaTime_ = 0.0;
  double realDelta_ = 0.0;
  double time_ = 0.0;
  double realTime_ = 0.0;
  std::array<double, kRecentFrames> recentRealDeltas_{};  // a ring, the oldest at nextRecent_
  size_t nextRecent_ = 0;
  double timeScale_ = 1.0;
  uint64_t fixedSteps_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace rw
