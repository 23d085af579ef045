// The level run: the clock's text, the seconds the outcome record keeps,
// and set-up from stored numbers that lie outside the scene's tables.

#include <climits>
#include <cmath>
#include <limits>

#include "game/play/hud_camera_script.h"
#include "game/play/look_at_check_point.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// Exercises the level run from its static text and rounding helpers up to a loaded play scene. The
// two helper tests walk tables of inputs and need no engine. The scene tests load the scene with
// chosen stored numbers and step frames, so that the set-up has run before its results are read.
// They reach the run through its static instance and, in most cases, the car through the run's
// target. The checkpoint tests call the car's tracker directly and read the added time back from
// the run.
TEST(HudClock, ShowsMinutesFromAMinuteUpAndSecondsBelow) {
  struct Row {
    float seconds;
    const char* text;
  };
  // Parts of a second are cut off, not rounded: 119.98 is 1 minute and 59.98 seconds and shows
  // "1:59", and 59.99 stays below the minute form. There is no hour part, so 6000 / 60 shows as
  // 100 minutes. Seconds after the colon keep two digits, as in "1:01".
  const Row rows[] = {
      {120.0f - 1.0f / 60.0f, "1:59"}, {90.5f, "1:30"}, {60.0f, "1:00"}, {59.99f, "59Sec"}, {59.7f, "59Sec"},
      {0.4f, "0Sec"},  // just above and just below 0 both show 0
      {-0.5f, "0Sec"}, {3599.9f, "59:59"}, {6000.0f, "100:00"}, {61.0f, "1:01"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(HudCameraScript::clockText(row.seconds), row.text);
  }
}

TEST(HudClock, StoredSecondsAreTruncatedAndNeverNegativeOrOutOfRange) {
  struct Row {
    float seconds;
    int whole;
  };
  // Converting a float that does not fit an int is undefined in C++, so 1e10 and infinity have to
  // be clamped to INT_MAX before the cast. NaN fails every ordered comparison, so a plain range
  // check would let it through; it must come out as 0.
  const Row rows[] = {{45.9f, 45}, {13.0f, 13}, {0.99f, 0}, {-0.3f, 0}, {-5.0f, 0}, {1e10f, INT_MAX},
                      {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), INT_MAX}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(HudCameraScript::wholeSeconds(row.seconds), row.whole);
  }
}

class LevelRunTest : public PlayEngine {
 protected:
  // Reads the static instance on each call, so after another loadGamePlay in the same test it
  // gives the run that is current then.
  HudCameraScript& hud() {
    HudCameraScript* h = HudCameraScript::instance;
    EXPECT_NE(h, nullptr);
    return *h;
  }
  // The car the run set up, by its name under /Cars.
  std::string chosenCar() {
    // An empty target becomes a text that matches no car name, so the comparison fails with a
    // readable message.
    GameObject* car = hud().target.get();
    return car ? car->name() : std::string("(none)");
  }
};

// Stored numbers outside the tables fall back to the first level and the
// first vehicle, with a log line that says what was found.
TEST_F(LevelRunTest, StoredNumbersOutsideTheTablesFallBackToTheFirstEntries) {
  struct Row {
    int mode, level, vehicle;
    int wantLevel;
    const char* wantCar;
    const char* logPart;
  };
  // Each range is tried just outside its ends: 0 and 11 for levels, 0 and 7 for vehicles. Mode 3
  // takes its level from jumpLevel, whose first valid entry is 6, so 3 falls back to 6 and not to
  // 1. An unknown mode keeps the stored level: mode 7 with level 4 still plays level 4.
  const Row rows[] = {
      {1, 3, 2, 3, "Car2", nullptr},
      {1, 0, 1, 1, "Car1", "stored Level 0 is outside the level records and spawn entries (1 to 10); using 1"},
      {1, -7, 1, 1, "Car1", "stored Level -7 is outside"},
      {1, 11, 1, 1, "Car1", "stored Level 11 is outside"},
      {1, INT_MAX, 1, 1, "Car1", "stored Level 2147483647 is outside"},
      {1, 2, 0, 2, "Car1", "stored Vehicle 0 is outside Cars (1 to 6); using 1"},
      {1, 2, 7, 2, "Car1", "stored Vehicle 7 is outside Cars"},
      {1, 2, INT_MIN, 2, "Car1", "stored Vehicle -2147483648 is outside Cars"},
      {3, 8, 6, 8, "Car6", nullptr},
      {3, 3, 1, 6, "Car1", "stored jumpLevel 3 is outside the level records and spawn entries (6 to 10); using 6"},
      {3, 0, 1, 6, "Car1", "stored jumpLevel 0 is outside"},
      {3, 99, 1, 6, "Car1", "stored jumpLevel 99 is outside"},
      {7, 4, 1, 4, "Car1", "stored modeSelect 7 is not a mode"},
      {0, 4, 1, 4, "Car1", "stored modeSelect 0 is not a mode"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "mode " << row.mode << " level " << row.level << " vehicle " << row.vehicle);
    // Restarted for each row so that a message from an earlier row cannot satisfy this one.
    restartLog();
    loadGamePlay(row.mode, row.level, row.vehicle);
    frames(1);
    EXPECT_EQ(hud().levelpref, row.wantLevel);
    EXPECT_EQ(chosenCar(), row.wantCar);
    // Spawn entries carry the level's own number in jump mode too, so level 8 starts at Spawn8.
    GameObject* spawn = find("/LevelSpawns/Spawn" + std::to_string(row.wantLevel) + "/StartPose");
    ASSERT_NE(spawn, nullptr);
    glm::vec3 offset = hud().target.get()->transform().position() - spawn->transform().position();
    // Only x and z are compared; the car's height may differ from that of the start pose.
    EXPECT_LT(glm::length(glm::vec2(offset.x, offset.z)), 0.5f);
    // A null logPart leaves the log unchecked; it does not demand silence.
    if (row.logPart) {
      EXPECT_TRUE(loggedContaining(row.logPart)) << row.logPart;
    }
    EXPECT_FALSE(engine().quitRequested());
  }
}

TEST_F(LevelRunTest, TheTrackerFallsBackToTheFirstRecordForABadLevel) {
  loadGamePlay(1, 1);
  store().setInt("Level", 42);  // changed behind the run's back: the tracker reads it when it starts
  frames(1);
  auto* tracker = hud().target.get()->getComponent<LookAtCheckPoint>();
  ASSERT_NE(tracker, nullptr);
  // The tracker keeps the number as it was stored. The fallback shows in the route it follows
  // instead: entering CP1 of Level1 switches on CP2 of the same level.
  EXPECT_EQ(tracker->levelPrefs, 42);
  EXPECT_TRUE(loggedContaining("LookAtCheckPoint: stored Level 42 is outside the level records (1 to 10); using 1"));
  GameObject* cp1 = find("/OldLevels/Level1/CP1");
  GameObject* cp2 = find("/OldLevels/Level1/CP2");
  ASSERT_TRUE(cp1 && cp2);
  tracker->onTriggerEnter(*cp1);
  EXPECT_TRUE(cp2->activeSelf());
}

TEST_F(LevelRunTest, ACheckpointAfterTheEndPointStillCountsButShowsNothing) {
  loadGamePlay(1, 1);
  frames(1);
  HudCameraScript& run = hud();
  auto* tracker = run.target.get()->getComponent<LookAtCheckPoint>();
  const LevelInfo& level = run.levels[0];
  ASSERT_EQ(level.checkPoints.size(), 3u);
  float before = run.mytime;
  // No frame runs between these calls, so the clock does not count down and the sum can be checked
  // exactly: three checkpoints at 30 seconds each add 90, and the stray one below brings it to
  // 120.
  for (const ObjectRef& cp : level.checkPoints) tracker->onTriggerEnter(*cp.get());
  EXPECT_TRUE(level.EndPoint.get()->activeSelf());
  EXPECT_EQ(tracker->count, 3);
  EXPECT_FLOAT_EQ(run.mytime, before + 90.0f);
  // A stray checkpoint after the end point: counted, timed, nothing indexed past the route.
  GameObject& stray = engine().createObject("Stray");
  stray.setTag("CheckPoint");
  tracker->onTriggerEnter(stray);
  EXPECT_EQ(tracker->count, 4);
  EXPECT_FLOAT_EQ(run.mytime, before + 120.0f);
  EXPECT_FALSE(stray.activeSelf());
}

TEST_F(LevelRunTest, ResetLiftsTheCarThreeUnitsAboveWhereItStoodLastFrame) {
  loadGamePlay(1, 4);
  seconds(2);
  GameObject* car = hud().target.get();
  glm::vec3 stood = car->transform().position();
  glm::quat facing = car->transform().rotation();
  hud().ResetCar1();
  // The lift starts from the run object's own position, which has followed the car, so it matches
  // exactly here and only nearly against the car's position on the next line.
  EXPECT_EQ(car->transform().position(), hud().transform().position() + glm::vec3(0, 3, 0));
  EXPECT_NEAR(car->transform().position().y, stood.y + 3.0f, 1e-4);
  EXPECT_EQ(car->transform().rotation(), facing);
  frames(1);
  // One frame of falling may take less than 0.1 units off the lift; a larger loss would mean that
  // the reset did not hold.
  EXPECT_GT(car->transform().position().y, stood.y + 2.9f);
}

TEST_F(LevelRunTest, TheTimerLessDriveHasNoClockAndKeepsTheScenePose) {
  loadGamePlay(2, 1, 3);
  GameObject* car = find("/Cars/Car3");
  ASSERT_NE(car, nullptr);
  // Taken before the first frame, so it is the pose from the scene file and not one that the
  // set-up has changed.
  glm::vec3 scenePose = car->transform().position();
  seconds(2);
  EXPECT_EQ(hud().mytime, 0.0f);
  EXPECT_FALSE(find("/HUD/TimeBg")->activeSelf());
  EXPECT_FALSE(find("/HUD/CoinBg")->activeSelf());
  EXPECT_FALSE(find("/LevelSpawns")->activeSelf());
  glm::vec3 now = car->transform().position();
  EXPECT_LT(glm::length(glm::vec2(now.x - scenePose.x, now.z - scenePose.z)), 0.2f);
  // The clock stands at 0 in this mode, which must not count as time run out: no scene change may
  // follow.
  seconds(5);
  EXPECT_FALSE(engine().sceneSwitchPending());
}

}  // namespace
}  // namespace rw::testing
