// Copies of objects (settings copied, references inside the copy pointing at
// the copy) and finding objects by tag, by path and by component type.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// The tests register a small scene as text, boot, load it, act on it through the engine and
// compare the resulting objects with what the scene describes. Where calls matter, the journal is
// cleared after the setup, so that only those of the step under test remain. Destruction is queued
// and takes effect at the end of a frame, so the tests run a frame before they look for its
// result.
class ObjectsTest : public EngineTest {};

TEST_F(ObjectsTest, InstantiateCopiesSettingsAndPointsInternalReferencesAtTheCopy) {
  content_.scene("Main", R"([
    {"name": "Car", "tag": "Player", "layer": 3, "position": [1, 2, 3], "scale": 2,
     "components": [{"type": "Probe", "count": 7, "speed": 2.5, "flag": true, "label": "red", "offset": [0, 1, 0],
                     "target": "./Wheel", "peer": "./Wheel", "others": ["./Wheel", "/Garage", "."]}],
     "children": [
       {"name": "Wheel", "position": [0, -1, 0],
        "components": [{"type": "Probe", "target": ".."}, {"type": "Probe", "enabled": false}]},
       {"name": "Spare", "active": false, "components": [{"type": "Probe"}]}]},
    {"name": "Garage", "components": [{"type": "Probe"}]}])");
  boot();
  load("Main");
  // Lets the original objects have their Start now, so that those calls do not mix with the
  // copy's.
  frames(1);
  journal().clear();
  GameObject& original = object("/Car");
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The position and rotation given here replace the original's, while its scale of 2 is kept.
  GameObject& copy = engine_->instantiate(original, {10, 0, 0}, turn);

  // Awake and OnEnable run inside the call, Start with the next frame; the inactive child sleeps.
  EXPECT_EQ(journal().text(), "Car.Awake Car.OnEnable Car/Wheel.Awake Car/Wheel.OnEnable Car/Wheel.Awake");
  journal().clear();
  frames(1);
  EXPECT_EQ(journal().text(), "Car.Start Car/Wheel.Start");

  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.scene(), original.scene());
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_EQ(copy.transform().position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
  // The wheel's local (0, -1, 0) is doubled by the scale to (0, -2, 0). The turn about the y axis
  // leaves that as it is, and adding (10, 0, 0) gives (10, -2, 0). The small tolerance allows for
  // rounding in the rotation.
  EXPECT_LT(glm::length(copy.child(0)->transform().position() - glm::vec3(10, -2, 0)), 1e-5f);
  ASSERT_EQ(copy.childCount(), 2u);
  GameObject& wheel = *copy.child(0);
  GameObject& spare = *copy.child(1);
  EXPECT_EQ(wheel.name(), "Wheel");
  EXPECT_FALSE(spare.activeSelf());

  const Probe& from = *original.getComponent<Probe>();
  const Probe& to = *copy.getComponent<Probe>();
  EXPECT_EQ(to.count, from.count);
  EXPECT_EQ(to.speed, from.speed);
  EXPECT_EQ(to.flag, from.flag);
  EXPECT_EQ(to.label, from.label);
  EXPECT_EQ(to.offset, from.offset);
  EXPECT_EQ(to.target.get(), &wheel);
  // The same text "./Wheel" gives an object for target and the Probe on that object for peer, so
  // both kinds of reference must be redirected.
  EXPECT_EQ(to.peer.get(), wheel.getComponent<Probe>());
  ASSERT_EQ(to.others.size(), 3u);
  EXPECT_EQ(to.others[0].get(), &wheel);
  EXPECT_EQ(to.others[1].get(), &object("/Garage")) << "a reference outside the copy stays as it was";
  EXPECT_EQ(to.others[2].get(), &copy);
  EXPECT_EQ(from.target.get(), original.child(0)) << "the original is untouched";
  // The wheel's ".." led to the original Car and must now lead to the copy, so references up the
  // tree are redirected as well.
  EXPECT_EQ(wheel.getComponent<Probe>()->target.get(), &copy);
  // The switched-off state is copied too, which is why the wheel's second probe had an Awake but
  // no OnEnable above.
  EXPECT_FALSE(wheel.components()[1]->enabled());
}

TEST_F(ObjectsTest, FindersSearchInSceneOrderAndPreferActiveObjects) {
  content_.scene("Main", R"([
    {"name": "Sleeping", "tag": "Enemy", "active": false, "components": [{"type": "Probe", "count": 1}]},
    {"name": "Pack", "tag": "Enemy", "children": [
      {"name": "Leader", "tag": "Enemy", "components": [{"type": "Probe", "count": 2}]},
      {"name": "Leader", "tag": "Enemy"}]},
    {"name": "Doomed", "tag": "Enemy"},
    {"name": "Pack", "children": [{"name": "Tail"}]}])");
  boot();
  load("Main");
  // No frame runs in this test, so the object is still in the scene, but the search by tag already
  // leaves it out.
  engine_->destroy(object("/Doomed"));
  GameObject& kept = engine_->createObject("Kept");
  kept.setTag("Enemy");
  engine_->dontDestroyOnLoad(kept);

  // Sleeping comes first in the scene and has the tag too, but it is inactive and is passed over.
  EXPECT_EQ(engine_->findWithTag("Enemy"), &object("/Pack"));
  EXPECT_EQ(engine_->findWithTag("Nobody"), nullptr);
  std::vector<std::string> all;
  for (GameObject* o : engine_->findAllWithTag("Enemy")) all.push_back(o->path());
  // Both Leaders have the same path and are listed one by one. Kept comes last, after the objects
  // of the loaded scene.
  EXPECT_EQ(all, (std::vector<std::string>{"/Pack", "/Pack/Leader", "/Pack/Leader", "/Kept"}));

  EXPECT_EQ(engine_->findByPath("/Pack/Leader"), object("/Pack").child(0)) << "first child of that name";
  // Index 3 is the second Pack: Sleeping, the first Pack and the still present Doomed come before
  // it.
  EXPECT_EQ(engine_->findByPath("/Pack/Tail"), engine_->activeScene()->roots()[3]->child(0))
      << "a later root of the same name is searched too";
  EXPECT_EQ(engine_->findByPath("/Kept"), &kept) << "the persistent scene is searched";
  // A path must begin with a slash, must not end with one, and must name an object at every step.
  for (const char* missing : {"", "/", "Pack", "/Pack/", "/Nope", "/Pack/Leader/Deeper"}) {
    EXPECT_EQ(engine_->findByPath(missing), nullptr) << missing;
  }

  auto* probeFound = static_cast<Probe*>(engine_->findComponent("Probe"));
  ASSERT_NE(probeFound, nullptr);
  EXPECT_EQ(probeFound->count, 2) << "an active object's component comes before an inactive one's";
  EXPECT_EQ(engine_->findComponent<Probe>(), probeFound);
  // This also makes the Leader's probe inactive. No active probe is left, and the first in scene
  // order is the one on Sleeping, with count 1.
  object("/Pack").setActive(false);
  EXPECT_EQ(engine_->findComponent<Probe>()->count, 1) << "with no active one, an inactive one is found";
  EXPECT_EQ(engine_->findComponent("Keeper"), nullptr);
}

TEST_F(ObjectsTest, ReparentingUnderAnInactiveParentDisablesAndACycleIsRefused) {
  content_.scene("Main", R"([{"name": "Box", "active": false}, {"name": "A", "components": [{"type": "Probe"}],
                              "children": [{"name": "B"}]}])");
  boot();
  load("Main");
  journal().clear();
  GameObject& a = object("/A");
  GameObject& b = object("/A/B");
  a.setParent(&object("/Box"));
  // The path already reads Box/A, so the object has its new parent by the time OnDisable runs.
  EXPECT_EQ(journal().text(), "Box/A.OnDisable");
  // Without a parent the object is a root again and active. It gets OnEnable but no second Awake.
  a.setParent(nullptr);
  EXPECT_EQ(journal().text(), "Box/A.OnDisable A.OnEnable");
  // B is A's child, so this would close a loop. The call leaves both parents as they were.
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr) << "an object cannot become its own descendant";
  EXPECT_EQ(b.parent(), &a);
  a.setParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
}


// A collider swapped for a new one: the old one keeps working until the frame
// ends, then goes with OnDisable and OnDestroy, and its object stays.
TEST_F(ObjectsTest, ADestroyedComponentGoesAtTheEndOfTheFrameAndItsObjectStays) {
  content_.scene("Main", R"([{"name": "Car", "components": [{"type": "Probe", "count": 1}, {"type": "Probe", "count": 2}]}])");
  boot();
  load("Main");
  GameObject& car = object("/Car");
  frames(1);
  Probe* first = static_cast<Probe*>(car.components()[0].get());
  size_t seenInLateUpdate = 0;
  // The hook answers for both probes on Car. Checking count picks the second, which sees the
  // queued one still in the list.
  Probe::on("Car", "LateUpdate", [&](Probe& p) {
    if (p.count == 2) seenInLateUpdate = car.components().size();
  });
  // The component is only marked here, so the pointer can still be used until the next frame ends.
  engine_->destroy(*first);
  EXPECT_TRUE(first->destroyQueued());
  engine_->destroy(*first);  // a second call changes nothing
  journal().clear();
  frames(1);
  EXPECT_EQ(seenInLateUpdate, 2u) << "still there until the end of the frame";
  EXPECT_EQ(journal().text(), "Car.OnDisable Car.OnDestroy");
  ASSERT_EQ(car.components().size(), 1u);
  const auto* kept = static_cast<Probe*>(car.components()[0].get());
  EXPECT_EQ(kept->count, 2);
  EXPECT_FALSE(car.destroyed());
  frames(2);
  // One frame before the destruction, the frame that carried it out and two after it make 4
  // updates.
  EXPECT_EQ(kept->updates, 4) << "the other one runs on";
}

TEST_F(ObjectsTest, AComponentDestroyedWithItsObjectGoesOnce) {
  content_.scene("Main", R"([{"name": "Car", "components": [{"type": "Probe"}]}])");
  boot();
  load("Main");
  GameObject& car = object("/Car");
  frames(1);
  // The component is queued by itself and again through its object, yet each closing call must
  // come once.
  engine_->destroy(*car.components()[0]);
  engine_->destroy(car);
  journal().clear();
  frames(1);
  EXPECT_EQ(journal().text(), "Car.OnDisable Car.OnDestroy");
  EXPECT_EQ(engine_->findByPath("/Car"), nullptr);
}

TEST_F(ObjectsTest, TheMoveLogListsEachMovedObjectOnceWithItsChildren) {
  content_.scene("Main", R"([{"name": "Car", "children": [{"name": "Wheel"}]}, {"name": "Tree"}])");
  boot();
  load("Main");
  std::vector<ObjectRef> moved;
  // Empties the log, so that moves from loading are not counted below.
  engine_->takeMoved(moved);
  GameObject& car = object("/Car");
  car.transform().setPosition({1, 0, 0});
  // A second change to the same object adds no second entry.
  car.transform().setRotation(glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(engine_->takeMoved(moved));
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].get(), &car);
  // The wheel moves with its parent although its own transform was not touched, and it is listed
  // after the parent.
  EXPECT_EQ(moved[1].get(), &object("/Car/Wheel"));
  // The call returns true even when nothing has moved, so the list itself has to be checked for
  // being empty.
  ASSERT_TRUE(engine_->takeMoved(moved));
  EXPECT_TRUE(moved.empty()) << "handed over once";
  // A change of scale counts as a move too.
  object("/Tree").transform().setLocalScale({2, 2, 2});
  ASSERT_TRUE(engine_->takeMoved(moved));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].get(), &object("/Tree"));
}

}  // namespace
}  // namespace rw::testing
