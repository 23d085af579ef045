// Scene changes: the plain load at the end of the frame, the background load
// during which the old scene keeps running, and the objects that survive.

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

class SceneSwitchTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    content_.scene("Old", R"([{"name": "A", "components": [{"type": "Probe"}]}])");
    content_.scene("New", R"([{"name": "B", "components": [{"type": "Probe"}]}])");
  }
  // Counts the objects that have a Keeper. The tests expect 1 while the survivor is in the
  // persistent scene, so the walk has to cover that scene as well as the active one.
  int keeperCount() {
    int n = 0;
    engine_->forEachObject([&](GameObject& o) { n += o.getComponent<Keeper>() ? 1 : 0; });
    return n;
  }
};

TEST_F(SceneSwitchTest, PlainLoadReplacesTheSceneAtTheEndOfTheFrame) {
  // LateUpdate is added to the journal so that it can show the switch falling after it, not in the
  // Update that asked for it.
  journal().recorded.insert("LateUpdate");
  boot();
  load("Old");
  // A handle, not a pointer, because it is read after A is gone.
  ObjectRef a = object("/A").ref();
  Probe::on("A", "Update", [](Probe&) { Engine::current().loadScene("New"); });
  markedFrame();
  EXPECT_EQ(engine_->activeScene()->name(), "New");
  EXPECT_FALSE(a);
  markedFrame();
  // B's Awake and OnEnable run in the frame of the switch, while its Start waits for the next one.
  EXPECT_EQ(journal().text(),
            "A.Awake A.OnEnable | A.Start A.LateUpdate A.OnDisable A.OnDestroy B.Awake B.OnEnable | B.Start B.LateUpdate");
}

TEST_F(SceneSwitchTest, BackgroundLoadKeepsTheOldSceneRunningUntilItSwitches) {
  boot();
  load("Old");
  Probe::on("A", "Update", [](Probe& a) {
    if (a.updates == 1) Engine::current().loadSceneAsync("New");
  });
  int oldUpdatesAfterTheCall = 0;
  int framesToSwitch = 0;
  frames(1);
  while (engine_->activeScene()->name() == "Old" && framesToSwitch < 30) {
    int before = probe("/A").updates;
    frames(1);
    ++framesToSwitch;
    // /A is looked up again only while Old is active, since after the switch there is no such
    // object.
    if (engine_->activeScene()->name() == "Old") oldUpdatesAfterTheCall += probe("/A").updates - before;
  }
  EXPECT_EQ(engine_->activeScene()->name(), "New");
  EXPECT_GE(oldUpdatesAfterTheCall, 1) << "the old scene must keep updating while the new one prepares";
  EXPECT_LT(framesToSwitch, 30);
  frames(1);
  EXPECT_EQ(journal().text(), "A.Awake A.OnEnable A.Start A.OnDisable A.OnDestroy B.Awake B.OnEnable B.Start");
}

TEST_F(SceneSwitchTest, PlainLoadCancelsAPendingBackgroundLoad) {
  content_.scene("Third", R"([{"name": "C", "components": [{"type": "Probe"}]}])");
  boot();
  load("Old");
  engine_->loadSceneAsync("New");
  engine_->loadScene("Third");
  // Ten frames give a load that was not really cancelled time to show itself.
  frames(10);
  EXPECT_EQ(engine_->activeScene()->name(), "Third");
  EXPECT_EQ(journal().text().find("B."), std::string::npos) << journal().text();
}

// The first tick comes before any wait and the rest 0.1 s apart, so 3 ticks mean that two waits
// have passed.
Routine countForever(int* ticks) {
  while (true) {
    ++*ticks;
    co_await seconds(0.1);
  }
}

TEST_F(SceneSwitchTest, SurvivorLivesThroughTwoLoadsAndItsLaterCopiesDestroyThemselves) {
  content_.scene("One", R"([{"name": "K", "components": [{"type": "Keeper"}],
                             "children": [{"name": "Part", "components": [{"type": "Probe"}]}]},
                            {"name": "X", "components": [{"type": "Probe"}]}])");
  content_.scene("Two", R"([{"name": "K", "components": [{"type": "Keeper"}],
                             "children": [{"name": "Part", "components": [{"type": "Probe"}]}]},
                            {"name": "Y", "components": [{"type": "Probe"}]}])");
  boot();
  load("One");
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().scene(), &engine_->persistentScene());
  int ticks = 0;
  first->startRoutine(countForever(&ticks));
  frames(1);
  // One comes round a second time, so the survivor also meets a copy from the very scene it came
  // from.
  for (const char* next : {"Two", "One"}) {
    SCOPED_TRACE(next);
    engine_->loadScene(next);
    frames(1);
    EXPECT_EQ(engine_->activeScene()->name(), next);
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_EQ(keeperCount(), 1);
    frames(1);
  }
  // One frame before the loop and two in each of its two passes: 1 + 2 * 2 = 5.
  EXPECT_EQ(first->updates, 5);
  EXPECT_EQ(ticks, 1) << "not due yet";
  frames(12);
  EXPECT_EQ(ticks, 3) << "the survivor's routine keeps running across loads";
  const std::string j = journal().text();
  // On each load the old scene's own object goes first, then the new K and its Part wake and are
  // destroyed again with no Start. The K/Part.OnDisable entries belong to these copies: the
  // survivor's Part is not disabled by a switch.
  EXPECT_EQ(j,
            "K.Keeper.Awake K/Part.Awake K/Part.OnEnable X.Awake X.OnEnable K.Keeper.Start K/Part.Start X.Start "
            "X.OnDisable X.OnDestroy K.Keeper.Awake K/Part.Awake K/Part.OnEnable Y.Awake Y.OnEnable "
            "K/Part.OnDisable K.Keeper.OnDestroy K/Part.OnDestroy Y.Start "
            "Y.OnDisable Y.OnDestroy K.Keeper.Awake K/Part.Awake K/Part.OnEnable X.Awake X.OnEnable "
            "K/Part.OnDisable K.Keeper.OnDestroy K/Part.OnDestroy X.Start");
}

TEST_F(SceneSwitchTest, DuplicateSurvivorAtBootGoesBeforeTheFirstFrame) {
  content_.scene("Twice", R"([{"name": "K", "components": [{"type": "Keeper"}]},
                              {"name": "K", "components": [{"type": "Keeper"}]}])");
  boot();
  load("Twice");
  // Counted before any further frame runs: both copies woke, but load() already leaves just one.
  EXPECT_EQ(keeperCount(), 1);
  frames(1);
  EXPECT_EQ(journal().text(), "K.Keeper.Awake K.Keeper.Awake K.Keeper.OnDestroy K.Keeper.Start");
}

TEST_F(SceneSwitchTest, ObjectsSpawnedByATeardownGoWithTheirScene) {
  boot();
  load("Old");
  // Every OnDestroy spawns a successor, without end.
  auto spawn = [](Probe&) { Engine::current().createObject("Spawn").addComponent<Probe>(); };
  Probe::on("A", "OnDestroy", spawn);
  Probe::on("Spawn", "OnDestroy", spawn);
  engine_->loadScene("New");
  frames(1);
  EXPECT_EQ(engine_->activeScene()->name(), "New");
  EXPECT_EQ(engine_->findByPath("/Spawn"), nullptr);
  EXPECT_NE(allLog().find("scene: Old: objects kept appearing while it unloaded"), std::string::npos) << allLog();
}

TEST_F(SceneSwitchTest, UnloadingReleasesRootsLastFirstAndSkipsOnesATeardownTookAway) {
  content_.scene("Three", R"([{"name": "A", "components": [{"type": "Probe"}]},
                              {"name": "B", "components": [{"type": "Probe"}]},
                              {"name": "C", "components": [{"type": "Probe"}]},
                              {"name": "D", "components": [{"type": "Probe"}]}])");
  boot();
  load("Three");
  // D's teardown keeps A for good; C's puts B under it, so B goes with C.
  Probe::on("D", "OnDestroy", [](Probe&) { Engine::current().dontDestroyOnLoad(*Engine::current().findByPath("/A")); });
  // Done in OnDisable, before C is destroyed, so that B gets its callbacks as C/B. It must not be
  // torn down again as a root.
  Probe::on("C", "OnDisable", [](Probe&) {
    Engine::current().findByPath("/B")->setParent(Engine::current().findByPath("/C"));
  });
  journal().clear();
  load("New");
  // The last two entries are for New's own B, not the one that went with C.
  EXPECT_EQ(journal().text(), "D.OnDisable D.OnDestroy C.OnDisable C/B.OnDisable C.OnDestroy C/B.OnDestroy B.Awake B.OnEnable");
  ASSERT_NE(engine_->findByPath("/A"), nullptr);
  EXPECT_EQ(engine_->findByPath("/C"), nullptr);
}

TEST_F(SceneSwitchTest, EveryRootOfALargeSceneIsTornDownOnce) {
  std::string objects = "[";
  for (int i = 0; i < 3000; ++i) objects += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) + R"(", "components": [{"type": "Probe"}]})";
  content_.scene("Many", objects + "]");
  boot();
  load("Many");
  journal().clear();
  load("New");
  int destroyed = 0;
  for (const auto& line : journal().lines()) destroyed += line.ends_with(".OnDestroy");
  EXPECT_EQ(destroyed, 3000);
  // The roots are R0 to R2999 and go last first, so the highest number leads.
  EXPECT_EQ(journal().lines().front(), "R2999.OnDisable");
  EXPECT_EQ(engine_->activeScene()->roots().size(), 1u);
}

TEST_F(SceneSwitchTest, HandlesIntoAReplacedSceneReadEmpty) {
  content_.scene("Refs", R"([{"name": "A", "components": [{"type": "Probe", "target": "/T", "peer": "/T"}]},
                             {"name": "T", "components": [{"type": "Probe"}]}])");
  boot();
  load("Refs");
  // The handles are copied out of the Probe, which goes with its scene.
  ObjectRef target = probe("/A").target;
  CompRef<Probe> peer = probe("/A").peer;
  // Handles that are full before the load show that the switch is what empties them.
  ASSERT_TRUE(target);
  ASSERT_TRUE(peer);
  engine_->loadScene("New");
  frames(1);
  EXPECT_FALSE(target);
  EXPECT_FALSE(peer);
  EXPECT_EQ(peer.get(), nullptr);
}

}  // namespace
}  // namespace rw::testing
