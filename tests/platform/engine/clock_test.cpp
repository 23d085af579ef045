// The frame clock: scaled time capped at a third of a second in a stall but
// whole at a low frame rate, real time that ignores the scale, and whole
// fixed steps of 0.02 s counted out of scaled time frame by frame.

#include "platform/engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

struct ClockRow {
  const char* name;
  double timeScale;
  std::vector<double> frameSeconds;
  std::vector<int> fixedStepsPerFrame;
  double deltaOfLastFrame;
  double scaledTotal;
  double realTotal;
};

const ClockRow kRows[] = {
    {"SixtyFramesASecond", 1.0, std::vector<double>(6, 1.0 / 60), {0, 1, 1, 1, 1, 1}, 1.0 / 60, 0.1, 0.1},
    {"FiftyFramesASecondIsOneStepEach", 1.0, std::vector<double>(4, 0.02), {1, 1, 1, 1}, 0.02, 0.08, 0.08},
    {"AStallAfterShortFramesIsCappedAtAThirdOfASecond", 1.0, {1.0 / 60, 1.0, 0.2}, {0, 17, 10}, 0.2,
     1.0 / 60 + 1.0 / 3 + 0.2, 1.0 / 60 + 1.2},
    {"TheFirstFrameCountsAsAStall", 1.0, {1.0, 0.2}, {16, 10}, 0.2, 1.0 / 3 + 0.2, 1.2},
    // Regression: in the browser on a CPU renderer (three or four frames a
    // second) the cap dropped part of every long frame and the level clock ran slow.
    {"ASteadyLowFrameRateKeepsAllOfItsTime", 1.0, {0.2, 0.5, 0.5, 0.5}, {10, 25, 25, 25}, 0.5, 1.7, 1.7},
    {"AFallingFrameRateIsFollowed", 1.0, {1.0 / 60, 0.05, 0.15, 0.45, 1.0}, {0, 3, 7, 23, 50}, 1.0, 1.0 / 60 + 1.65,
     1.0 / 60 + 1.65},
    {"AJitteryLowFrameRateKeepsAllOfItsTime", 1.0, {0.3, 0.1, 0.1, 0.5, 0.1, 0.6}, {15, 5, 5, 25, 5, 30}, 0.6, 1.7,
     1.7},
    {"AStallAtALowFrameRateIsCappedAtFourFrames", 1.0, {0.2, 0.5, 5.0}, {10, 25, 100}, 2.0, 2.7, 5.7},
    {"PausedTimeStandsStillButRealTimeRuns", 0.0, {0.5, 1.0 / 60}, {0, 0}, 0.0, 0.0, 0.5 + 1.0 / 60},
    {"HalfSpeed", 0.5, std::vector<double>(4, 0.02), {0, 1, 0, 1}, 0.01, 0.04, 0.08},
    {"TheCapHoldsForScaledTimeAtDoubleSpeed", 2.0, {0.25}, {16}, 1.0 / 3, 1.0 / 3, 0.25},
    {"ANegativeFrameCountsAsNoTime", 1.0, {-1.0}, {0}, 0.0, 0.0, 0.0},
};

TEST(ClockTest, ScaledRealAndFixedTimeFrameByFrame) {
  for (const ClockRow& row : kRows) {
    SCOPED_TRACE(row.name);
    Clock clock;
    clock.setTimeScale(row.timeScale);
    std::vector<int> steps;
    for (double s : row.frameSeconds) {
      clock.beginFrame(s);
      int n = 0;
      while (clock.takeFixedStep()) ++n;
      steps.push_back(n);
    }
    EXPECT_EQ(steps, row.fixedStepsPerFrame);
    EXPECT_NEAR(clock.deltaTime(), row.deltaOfLastFrame, 1e-12);
    EXPECT_NEAR(clock.time(), row.scaledTotal, 1e-12);
    EXPECT_NEAR(clock.realtimeSinceStartup(), row.realTotal, 1e-12);
    EXPECT_EQ(clock.frameCount(), row.frameSeconds.size());
    int total = 0;
    for (int n : steps) total += n;
    EXPECT_EQ(clock.fixedSteps(), static_cast<uint64_t>(total));
    EXPECT_DOUBLE_EQ(clock.fixedTime(), total * Clock::kFixedDeltaSeconds);
  }
}

TEST(ClockTest, AnHourAtSixtyFramesGivesExactlyItsFixedSteps) {
  Clock clock;
  for (int i = 0; i < 60 * 3600; ++i) {
    clock.beginFrame(1.0 / 60);
    while (clock.takeFixedStep()) {
    }
  }
  EXPECT_EQ(clock.fixedSteps(), 50u * 3600u);
}

class EngineClockTest : public EngineTest {};

TEST_F(EngineClockTest, FixedUpdateRunsOncePerDueStepBeforeUpdate) {
  journal().recorded = {"FixedUpdate", "Update"};
  content_.scene("Main", R"([{"name": "A", "components": [{"type": "Probe"}]}])");
  boot();
  load("Main");
  std::vector<int> perFrame;
  Probe& a = probe("/A");
  for (double s : {1.0 / 60, 1.0 / 60, 0.05, 1.0, 0.0}) {
    int before = a.fixedUpdates;
    engine_->frame(s);
    perFrame.push_back(a.fixedUpdates - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 3, 16, 0}));
  journal().clear();
  engine_->frame(0.04);
  EXPECT_EQ(journal().text(), "A.FixedUpdate A.FixedUpdate A.Update");
  engine_->clock().setTimeScale(0);
  journal().clear();
  engine_->frame(1.0);
  EXPECT_EQ(journal().text(), "A.Update") << "paused: Update still runs, no fixed steps";
}

}  // namespace
}  // namespace rw::testing
