// The automatic gearbox behind the engine's sound.

#include <gtest/gtest.h>

#include "game/driving/gearbox.h"

namespace rw::driving {
namespace {

// Drives the gearbox by road speed and throttle alone, one step call at a time, and checks the
// gear and revs it reports. Gear and revs carry over between steps, so each test builds its state
// by a run of speeds.
const GearboxSettings kBox{{40.0f, 70.0f, 100.0f, 130.0f, 160.0f}, 900.0f, 6500.0f, 0.9f, 0.45f};

// Runs the box up to `speedKmh` from rest in steps of 1 km/h, as a car gathering speed.
Gearbox accelerated(float speedKmh, float throttle = 1.0f) {
  // Climbing in small steps matters because the box shifts one gear at a time; a fractional speed
  // ends at the whole number below it.
  Gearbox box;
  for (float v = 0.0f; v <= speedKmh; v += 1.0f) box.step(kBox, v, throttle);
  return box;
}

TEST(Gearbox, PullsAwayInFirstWithTheClutchSlipping) {
  Gearbox box;
  box.step(kBox, 0.0f, 0.0f);
  EXPECT_EQ(box.gear(), 1);
  EXPECT_FLOAT_EQ(box.rpm(), kBox.idleRpm);
  box.step(kBox, 0.0f, 1.0f);
  EXPECT_GT(box.rpm(), kBox.idleRpm + 1000.0f) << "full throttle at rest revs the engine against the clutch";
}

TEST(Gearbox, ShiftsUpNearTheRedlineOneGearAtATime) {
  const struct {
    float speedKmh;
    // The rows straddle 0.9 of a gear's speed: 0.9 x 40 is 36, between 35 and 37, and 0.9 x 70 is
    // 63.
    int gear;
  } rows[] = {{20, 1}, {35, 1}, {37, 2}, {62, 2}, {64, 3}, {95, 4}, {118, 5}, {160, 5}, {200, 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speedKmh);
    const Gearbox box = accelerated(row.speedKmh);
    EXPECT_EQ(box.gear(), row.gear);
    EXPECT_LE(box.rpm(), kBox.redlineRpm);
  }
}

TEST(Gearbox, AnUpshiftDropsTheRevsAndNeverHuntsBack) {
  Gearbox box = accelerated(35.0f);
  const float before = box.rpm();
  EXPECT_TRUE(box.step(kBox, 37.0f, 1.0f));
  EXPECT_LT(box.rpm(), before * 0.7f);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(box.step(kBox, 37.0f, 1.0f)) << "held at one speed it stays in its gear";
}

TEST(Gearbox, ComesDownTheBoxAsTheCarSlows) {
  Gearbox box = accelerated(150.0f);
  EXPECT_EQ(box.gear(), 5);
  for (float v = 150.0f; v >= 10.0f; v -= 1.0f) box.step(kBox, v, 0.0f);
  EXPECT_EQ(box.gear(), 1);
}

TEST(Gearbox, NoGearsOrBadSpeedsIdle) {
  Gearbox box;
  EXPECT_FALSE(box.step(GearboxSettings{}, 80.0f, 1.0f));
  EXPECT_EQ(box.gear(), 1);
  // Starts from a higher gear, so ending in first shows that the NaN speed reset the box.
  box = accelerated(90.0f);
  box.step(kBox, std::numeric_limits<float>::quiet_NaN(), 1.0f);
  EXPECT_EQ(box.gear(), 1);
  EXPECT_FLOAT_EQ(box.rpm(), kBox.idleRpm);
}

}  // namespace
}  // namespace rw::driving
