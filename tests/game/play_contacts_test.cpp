// The contacts of the jump courses, called as the physics would call them:
// each hit counts once, releases what it should, and its indicator and
// timers run from its own hit.

#include "game/play/checkp.h"
#include "game/play/get_points.h"
#include "game/play/hud_camera_script.h"
#include "game/play/items.h"
#include "platform/engine/collision.h"
#include "platform/physics/rigidbody.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// Drives the contact handlers on the player's car by hand, without waiting for physics to produce
// an overlap. Setup loads a jump level, runs one frame and takes the car from the HUD script's
// target; a failed assertion there skips the test body. The tests then pass course objects to the
// handlers and read back tags, kinematic flags, HUD indicators, routine counts and score. Time
// moves just through the fixture's fixed 1/60 s frames, so timer checks depend on how many frames
// ran since each hit.
class JumpContactsTest : public PlayEngine {
 protected:
  void SetUp() override {
    // Mode 3 stores the level as jumpLevel; level 6 goes with the Course6 path that course() looks
    // under.
    loadGamePlay(3, 6);
    frames(1);
    car = HudCameraScript::instance->target.get();
    ASSERT_NE(car, nullptr);
    points = car->getComponent<GetPoints>();
    scoring = car->getComponent<checkp>();
    ASSERT_TRUE(points && scoring);
  }
  GameObject* course(const std::string& name) { return find("/JumpLevels/Course6/" + name); }
  void collide(GameObject& other) {
    // Just the other object is filled in; the remaining fields keep their defaults.
    Collision c;
    c.other = &other;
    points->onCollisionEnter(c);
  }
  // The object must have a Rigidbody, as the result is used unchecked. Kinematic means still held
  // in place; a release clears the flag.
  static bool kinematic(GameObject& o) { return o.getComponent<Rigidbody>()->isKinematic(); }
  bool shown(const char* indicator) { return find(std::string("/HUD/Hits/") + indicator)->activeSelf(); }

  GameObject* car = nullptr;
  GetPoints* points = nullptr;
  checkp* scoring = nullptr;
};

TEST_F(JumpContactsTest, AFootballTouchedThroughItsTriggerAndThenInACollisionCountsOnce) {
  GameObject* ball = course("Football1");
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(kinematic(*ball));
  points->onTriggerEnter(*ball);
  EXPECT_EQ(ball->tag(), "Untagged");
  EXPECT_FALSE(kinematic(*ball));
  EXPECT_TRUE(shown("FootHit"));
  EXPECT_EQ(engine().routineCount(*points), 1u);
  // The first contact took the tag away, so this one must start no second routine: the count stays
  // at 1.
  collide(*ball);
  EXPECT_EQ(engine().routineCount(*points), 1u);
}

TEST_F(JumpContactsTest, ACardReleasesEveryCardsObjectAndEachCardsIsAHitOfItsOwn) {
  GameObject* card = course("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(points->footballs.size(), 25u);  // five per course, found when the scene started
  points->onTriggerEnter(*card);
  EXPECT_EQ(card->tag(), "Untagged");
  // Releasing the cards does not use up their own hits: Cards1, already loose here, still starts a
  // second routine below, and a repeat contact leaves the count at 2.
  for (const ObjectRef& cards : points->footballs) EXPECT_FALSE(kinematic(*cards.get())) << cards.get()->path();
  EXPECT_EQ(engine().routineCount(*points), 1u);
  GameObject* one = course("Cards1");
  points->onTriggerEnter(*one);
  EXPECT_EQ(one->tag(), "Untagged");
  EXPECT_EQ(engine().routineCount(*points), 2u);
  points->onTriggerEnter(*one);
  EXPECT_EQ(engine().routineCount(*points), 2u);
}

TEST_F(JumpContactsTest, CollisionsShowTheirIndicatorAndUntagTheObject) {
  struct Row {
    const char* object;
    const char* indicator;
  };
  const Row rows[] = {{"Bottle1", "TriHit"}, {"Box1", "TriHit"}, {"Pipe1", "TriHit"}, {"Cone1", "VlcHit"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object);
    // 66 frames, enough for the previous row's indicator to go out; otherwise a TriHit left from
    // Bottle1 would satisfy the check for Box1.
    seconds(1.1);
    EXPECT_FALSE(shown("TriHit"));
    EXPECT_FALSE(shown("VlcHit"));
    GameObject* o = course(row.object);
    ASSERT_NE(o, nullptr);
    collide(*o);
    EXPECT_TRUE(shown(row.indicator));
    EXPECT_EQ(o->tag(), "Untagged");
    EXPECT_TRUE(o->activeSelf());
  }
}

TEST_F(JumpContactsTest, ATargetIsReplacedByACopyOfTheTemplateWhereItStood) {
  GameObject* target = course("Target1");
  ASSERT_NE(target, nullptr);
  // Copied before the hit, so the comparison below does not depend on what the contact does to the
  // target.
  glm::vec3 spot = target->transform().position();
  collide(*target);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(target->tag(), "Untagged");
  EXPECT_TRUE(shown("TriHit"));
  int copies = 0;
  // The copy is looked for among the scene's roots, so it must have no parent, and its position
  // must match exactly.
  for (GameObject* root : engine().activeScene()->roots()) {
    if (root->name() != "HitTemplate") continue;
    ++copies;
    EXPECT_EQ(root->transform().position(), spot);
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(JumpContactsTest, TheFirstHitsTimerHidesAllIndicatorsDuringASecondHit) {
  collide(*course("Bottle1"));
  seconds(0.6);
  collide(*course("Cone1"));
  EXPECT_TRUE(shown("TriHit"));
  EXPECT_TRUE(shown("VlcHit"));
  // 36 + 24 frames make 1.0 s since the bottle, whose timer clears both indicators.
  seconds(0.4);
  EXPECT_FALSE(shown("TriHit"));
  EXPECT_FALSE(shown("VlcHit"));  // 0.4 s into its own display
}

TEST_F(JumpContactsTest, TwoBallsHitApartKeepTheirOwnBurstAndLifetime) {
  GameObject* first = course("Ball1");
  GameObject* second = course("Ball2");
  ASSERT_TRUE(first && second);
  scoring->onTriggerEnter(*first);
  GameObject* firstBurst = scoring->currtparticle.get();
  ASSERT_NE(firstBurst, nullptr);
  EXPECT_TRUE(firstBurst->activeSelf());
  EXPECT_FALSE(kinematic(*first));
  frames(12);  // 0.2 s
  scoring->onTriggerEnter(*second);
  GameObject* secondBurst = scoring->currtparticle.get();
  EXPECT_EQ(scoring->des, second->ref());
  EXPECT_EQ(HudCameraScript::instance->score(), 20);
  frames(18);  // 0.5 s after the first hit
  // Both hits may have picked the same burst object, which could not be off and on at once, so the
  // check applies to distinct ones.
  if (firstBurst != secondBurst) {
    EXPECT_FALSE(firstBurst->activeSelf());
    EXPECT_TRUE(secondBurst->activeSelf());
  }
  frames(12);  // 0.5 s after the second
  EXPECT_FALSE(secondBurst->activeSelf());
  // References are taken while both balls exist; once a ball is destroyed its raw pointer must not
  // be used, while the reference yields null.
  ObjectRef firstRef = first->ref();
  ObjectRef secondRef = second->ref();
  // 12 + 18 + 12 = 42 frames have run, so 198 more reach 240, or 4 s. The second ball is then 228
  // frames past its hit and lasts 12 more.
  frames(4 * 60 - 42);  // 4 s after the first hit
  EXPECT_FALSE(firstRef.get());
  EXPECT_TRUE(secondRef.get());
  frames(12);
  EXPECT_FALSE(secondRef.get());
}

TEST_F(JumpContactsTest, ABallHitWithoutBurstsStillScoresAndReleasesTheBall) {
  scoring->particls.clear();
  GameObject* ball = course("Ball3");
  scoring->onTriggerEnter(*ball);
  EXPECT_EQ(HudCameraScript::instance->score(), 10);
  EXPECT_FALSE(kinematic(*ball));
  EXPECT_FALSE(scoring->currtparticle.get());
  // Runs past the 4 s lifetime, so the delayed steps of the hit also run without a burst.
  seconds(4.1);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(JumpContactsTest, TheGoalReleasesFootballsOnly) {
  GameObject* goal = course("Goal");
  ASSERT_NE(goal, nullptr);
  auto* mouth = goal->getComponent<items>();
  ASSERT_NE(mouth, nullptr);
  GameObject* football = course("Football2");
  GameObject* cards = course("Cards2");
  mouth->onTriggerEnter(*cards);
  EXPECT_TRUE(kinematic(*cards));
  mouth->onTriggerEnter(*football);
  EXPECT_FALSE(kinematic(*football));
  EXPECT_EQ(football->tag(), "football");  // the goal does not count hits
}

TEST_F(JumpContactsTest, BalloonMarkersShowTheirBalloonByName) {
  GameObject* marker = course("c1b1");
  ASSERT_NE(marker, nullptr);
  scoring->onTriggerEnter(*marker);
  EXPECT_TRUE(find("/JumpLevels/Balloons/Balloon1")->activeSelf());
  EXPECT_FALSE(find("/JumpLevels/Balloons/Balloon2")->activeSelf());
  GameObject& stranger = engine().createObject("c9b9");
  stranger.setTag("ballon");
  scoring->onTriggerEnter(stranger);
  // Starts at 2 because the marker above already switched Balloon1 on. A name matching no balloon
  // must leave the others hidden.
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(find("/JumpLevels/Balloons/Balloon" + std::to_string(i))->activeSelf());
}

}  // namespace
}  // namespace rw::testing
