// Timed routines and delayed calls by name: which clock they wait on, in
// which frame they come due, and what stops them.

#include "platform/engine/routine.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// The tests start routines and delayed calls on the probe of object A, run frames of fixed length,
// and note in which frame each one goes on. Frame numbers come from the engine's clock, and 0
// stands for a wait that did not come due. The tests also check that a stopped routine frees its
// frame and does not go on after its object is active again. Pointers given to a routine must stay
// valid as long as it may run.
constexpr uint64_t kNever = 0;

// Sets `*destroyed` when the routine's frame goes, whether it finished or was stopped.
struct FrameGuard {
  bool* destroyed;
  // Runs when the routine ends and also when it is destroyed during a wait, as the guard is a
  // local variable in its frame.
  ~FrameGuard() { *destroyed = true; }
};

Routine waitThenNote(WaitAwaiter wait, uint64_t* resumedInFrame, bool* destroyed) {
  // Must stand before the wait: a routine stopped there has only destroyed what it had already
  // created.
  FrameGuard guard{destroyed};
  co_await wait;
  *resumedInFrame = Engine::current().clock().frameCount();
}

class RoutineTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    content_.scene("Main", R"([{"name": "A", "components": [{"type": "Probe"}]}])");
    content_.scene("Other", R"([{"name": "B", "components": [{"type": "Probe"}]}])");
    boot();
    load("Main");
  }
  // The frame in which the first journal line `line` appeared; kNever if none.
  uint64_t frameOf(const std::string& line, const std::vector<std::pair<uint64_t, std::string>>& seen) {
    for (const auto& [frame, l] : seen) {
      if (l == line) return frame;
    }
    return kNever;
  }
};

struct ClockCase {
  const char* name;
  double timeScale;
  bool delayedCall;  // invoke("Ping", 0.5) instead of a routine
  // For a delayed call only the number of seconds is taken from this.
  WaitAwaiter wait;
  // Counted from the start of the wait: 0.5 seconds at 60 frames a second is 30 frames, and 60
  // frames at half speed.
  uint64_t dueFrame;  // at 60 frames a second; kNever within 120 frames
};

const ClockCase kClockCases[] = {
    {"ScaledWait", 1.0, false, seconds(0.5), 30},
    {"ScaledWaitAtHalfSpeed", 0.5, false, seconds(0.5), 60},
    {"ScaledWaitStandsStillWhilePaused", 0.0, false, seconds(0.5), kNever},
    {"RealWait", 1.0, false, realSeconds(0.5), 30},
    {"RealWaitRunsWhilePaused", 0.0, false, realSeconds(0.5), 30},
    {"DelayedCall", 1.0, true, seconds(0.5), 30},
    {"DelayedCallStandsStillWhilePaused", 0.0, true, seconds(0.5), kNever},
};

TEST_F(RoutineTest, WaitsComeDueOnTheirOwnClock) {
  for (const ClockCase& c : kClockCases) {
    SCOPED_TRACE(c.name);
    journal().clear();
    engine_->clock().setTimeScale(c.timeScale);
    Probe& a = probe("/A");
    uint64_t resumed = kNever;
    bool destroyed = false;
    uint64_t startFrame = engine_->clock().frameCount();
    if (c.delayedCall) {
      journal().recorded.insert("Ping");
      a.invoke("Ping", c.wait.wait.seconds);
    } else {
      a.startRoutine(waitThenNote(c.wait, &resumed, &destroyed));
    }
    // Stops at the first frame in which the wait came due, or after 120 frames, which is 2 seconds
    // of real time.
    for (int i = 0; i < 120 && resumed == kNever; ++i) {
      engine_->frame(kFrame);
      // A delayed call cannot note its own frame, so the journal is searched after each one. It
      // was cleared for this row, so the first hit is the right frame.
      if (c.delayedCall && journal().text().find("A.Ping") != std::string::npos) {
        resumed = engine_->clock().frameCount();
      }
    }
    // Frame counts go on from row to row, so only the difference is compared, and kNever is kept
    // out of the subtraction.
    EXPECT_EQ(resumed == kNever ? kNever : resumed - startFrame, c.dueFrame);
    if (!c.delayedCall && c.dueFrame != kNever) {
      EXPECT_TRUE(destroyed) << "a finished routine frees its frame";
    }
    // Leave nothing pending for the next row.
    a.gameObject().setActive(false);
    a.gameObject().setActive(true);
    // Switching the object off stops its routines but not its delayed calls. With time running
    // again, 60 frames are enough for a call of 0.5 seconds to run out.
    engine_->clock().setTimeScale(1.0);
    frames(60);
    journal().recorded.erase("Ping");
  }
}

Routine noteEachFrame(std::vector<std::pair<uint64_t, std::string>>* seen) {
  for (int i = 0; i < 3; ++i) {
    seen->push_back({Engine::current().clock().frameCount(), "tick" + std::to_string(i)});
    // Even a wait of zero seconds suspends the routine, so each tick falls in a frame of its own.
    co_await seconds(0);
  }
}

TEST_F(RoutineTest, AZeroWaitLastsUntilTheNextFrame) {
  std::vector<std::pair<uint64_t, std::string>> seen;
  Probe::on("A", "Update", [&seen](Probe& a) {
    if (a.updates == 1) a.startRoutine(noteEachFrame(&seen));
  });
  frames(5);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(frameOf("tick0", seen), 1u);
  EXPECT_EQ(frameOf("tick1", seen), 2u);
  EXPECT_EQ(frameOf("tick2", seen), 3u);
}

Routine nested(std::vector<std::string>* seen) {
  seen->push_back("outer before");
  // The list is passed as a parameter because parameters are copied into the routine's frame. A
  // capture would be lost with the temporary lambda at the end of this statement.
  Engine::current().findByPath("/A")->getComponent<Probe>()->startRoutine([](std::vector<std::string>* s) -> Routine {
    s->push_back("inner before");
    co_await seconds(0.1);
    s->push_back("inner after");
  }(seen));
  seen->push_back("outer after start");
  co_await seconds(0.2);
  seen->push_back("outer after");
}

TEST_F(RoutineTest, ARoutineRunsAtOnceToItsFirstWaitEvenWhenStartedByAnother) {
  std::vector<std::string> seen;
  probe("/A").startRoutine(nested(&seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"outer before", "inner before", "outer after start"}));
  // 15 frames are 0.25 seconds, past the inner wait of 0.1 and the outer one of 0.2.
  frames(15);
  EXPECT_EQ(seen.back(), "outer after");
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(engine_->routineCount(probe("/A")), 0u);
}

struct StopCase {
  const char* name;
  std::function<void(RoutineTest&)> stop;
};

const StopCase kStopCases[] = {
    {"ObjectDeactivated", [](RoutineTest& t) { t.object("/A").setActive(false); }},
    {"ParentDeactivated",
     [](RoutineTest& t) {
       GameObject& parent = t.engine_->createObject("Parent");
       // From here on the object's path is /Parent/A, so looking up /A finds nothing and the
       // routine count below is skipped for this row.
       t.object("/A").setParent(&parent);
       parent.setActive(false);
     }},
    {"ObjectDestroyed", [](RoutineTest& t) { t.engine_->destroy(t.object("/A")); }},
    {"SceneReplaced", [](RoutineTest& t) { t.engine_->loadScene("Other"); }},
    {"SceneReplacedInTheBackground", [](RoutineTest& t) { t.engine_->loadSceneAsync("Other"); }},
};

TEST_F(RoutineTest, ARoutineStopsWithItsObjectOrItsScene) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new engine, because the one before may have destroyed A or replaced its
    // scene.
    engine_.reset();
    boot();
    load("Main");
    uint64_t resumed = kNever;
    bool destroyed = false;
    Probe& a = probe("/A");
    a.startRoutine(waitThenNote(seconds(0.5), &resumed, &destroyed));
    journal().recorded.insert("Ping");
    journal().clear();
    a.invoke("Ping", 0.5);
    // Ten frames are about 0.17 seconds, so the stop comes while the routine and the call are both
    // still waiting for 0.5 seconds.
    frames(10);
    c.stop(*this);
    frames(10);
    // Activating the object again must not bring the stopped routine back.
    if (GameObject* o = engine_->findByPath("/A")) o->setActive(true);
    if (GameObject* p = engine_->findByPath("/Parent")) p->setActive(true);
    // One more second, well past the moment at which the wait would have ended.
    frames(60);
    EXPECT_EQ(resumed, kNever);
    EXPECT_TRUE(destroyed) << "a stopped routine's frame is freed";
    if (GameObject* o = engine_->findByPath("/A")) {
      EXPECT_EQ(engine_->routineCount(*o->getComponent<Probe>()), 0u);
    }
    // Delayed calls belong to the component, not to its object's activity.
    bool componentSurvives = std::string(c.name) == "ObjectDeactivated" || std::string(c.name) == "ParentDeactivated";
    EXPECT_EQ(journal().text().find("A.Ping") != std::string::npos, componentSurvives) << journal().text();
  }
}

Routine noteThatItRan(bool* ran) {
  *ran = true;
  // Without this the function would not be a coroutine.
  co_await seconds(0);
}

TEST_F(RoutineTest, ARoutineStartedOnAnInactiveObjectNeverRuns) {
  bool ran = false;
  object("/A").setActive(false);
  // An empty log lets the whole text be compared with the one expected message.
  log_ = Log();
  probe("/A").startRoutine(noteThatItRan(&ran));
  EXPECT_EQ(engine_->routineCount(probe("/A")), 0u);
  EXPECT_EQ(allLog(), "routine: /A: Probe cannot start a routine while its object is inactive\n");
  object("/A").setActive(true);
  frames(3);
  EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, DelayedCallsResolveTheirNameAndRunInDueOrder) {
  journal().recorded.insert("Ping");
  journal().recorded.insert("Say()");
  journal().clear();
  Probe& a = probe("/A");
  // The two calls due at 0.3 seconds run in the order they were asked for, Say before Ping, and
  // the one due at 0.1 comes before both.
  a.invoke("Say", 0.3);
  a.invoke("Ping", 0.1);
  a.invoke("Ping", 0.3);
  frames(30);
  EXPECT_EQ(journal().text(), "A.Start A.Ping A.Say() A.Ping");
}

TEST_F(RoutineTest, DelayedCallToAnUnknownNameIsAContentErrorNamingTheObject) {
  probe("/A").invoke("Lunch", 0.1);
  // Ten frames carry the clock past the 0.1 seconds of the call.
  frames(10);
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_NE(engine_->exitCode(), 0);
  EXPECT_NE(allLog().find("/A"), std::string::npos) << allLog();
  EXPECT_NE(allLog().find("Probe has no operation \"Lunch\""), std::string::npos) << allLog();
}

}  // namespace
}  // namespace rw::testing
