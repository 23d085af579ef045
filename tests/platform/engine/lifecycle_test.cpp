// The order in which components hear that they wake, start, are enabled,
// disabled and destroyed. Each row builds a small scene, acts on it and
// compares the journal of calls; "|" marks the start of a frame.

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// Each row is one run of the same test: the scene text is registered as "Main", the engine boots,
// and the row's function loads the scene and drives it. The probes in the scene write their calls
// into the shared journal, and the rows and the routine write their own marks into it too. The
// whole text is then compared with the expected one, so a missing, extra or misplaced call fails
// the row. A row must load "Main" itself, and hooks set with Probe::on must be in place before the
// call they react to.
struct LifecycleCase {
  const char* name;
  const char* objects;  // the "objects" of the scene "Main"
  // Calls the journal leaves out unless their names are inserted. A row with an empty list still
  // runs its updates; they just do not show in the expected text.
  std::vector<std::string> alsoRecorded;
  std::function<void(EngineTest&)> run;
  const char* expected;
};

Routine deactivatesItself(Probe& probe) {
  journal().write("r1");
  co_await seconds(0.05);
  journal().write("r2");
  // OnDisable runs inside this call, which is why A.OnDisable stands between r2 and r3.
  probe.gameObject().setActive(false);
  journal().write("r3");
  // The routine is suspended here and not resumed, so r4 is missing from the expected text even
  // though the object is activated again later.
  co_await seconds(0.05);
  journal().write("r4");
}

// GoogleTest finds this function by its argument type and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

const LifecycleCase kCases[] = {
    {"SceneLoadWakesEveryObjectThenStartsThemBeforeTheFirstUpdate",
     R"([{"name": "A", "components": [{"type": "Probe"}], "children": [{"name": "B", "components": [{"type": "Probe"}]}]},
         {"name": "C", "components": [{"type": "Probe"}]}])",
     {"Update"},
     [](EngineTest& t) {
       // Awake and OnEnable are written during the load, before the first "|". Each object gets
       // both before the next object gets its Awake.
       t.load("Main");
       t.markedFrame();
     },
     "A.Awake A.OnEnable A/B.Awake A/B.OnEnable C.Awake C.OnEnable | A.Start A/B.Start C.Start A.Update A/B.Update "
     "C.Update"},

    {"SetActiveOnAParentLeavesItsInactiveChildrenAlone",
     R"([{"name": "P", "active": false, "components": [{"type": "Probe"}], "children": [
           {"name": "On", "components": [{"type": "Probe"}]},
           {"name": "Off", "active": false, "components": [{"type": "Probe"}],
            "children": [{"name": "Deep", "components": [{"type": "Probe"}]}]}]}])",
     {},
     [](EngineTest& t) {
       t.load("Main");
       t.markedFrame();
       // Wakes P and On within the call. Off is inactive by its own setting, so it and Deep below
       // it stay asleep.
       t.object("/P").setActive(true);
       journal().write("/");
       // P is switched off before its first Start, so the next frame starts nothing. The second
       // activation gives only OnEnable, and the Starts wait for the last frame.
       t.object("/P").setActive(false);
       t.markedFrame();
       t.object("/P").setActive(true);
       t.markedFrame();
     },
     "| P.Awake P.OnEnable P/On.Awake P/On.OnEnable / P.OnDisable P/On.OnDisable | P.OnEnable P/On.OnEnable | "
     "P.Start P/On.Start"},

    {"ReactivationEnablesAgainWithoutASecondAwakeOrStart",
     R"([{"name": "A", "components": [{"type": "Probe"}]}])",
     {},
     [](EngineTest& t) {
       t.load("Main");
       t.markedFrame();
       t.object("/A").setActive(false);
       t.object("/A").setActive(true);
       t.markedFrame();
       t.markedFrame();
     },
     "A.Awake A.OnEnable | A.Start A.OnDisable A.OnEnable | |"},

    {"DisabledComponentWakesButIsEnabledAndStartedOnlyOnceSwitchedOn",
     R"([{"name": "A", "components": [{"type": "Probe", "enabled": false}]}])",
     {"Update"},
     [](EngineTest& t) {
       t.load("Main");
       t.markedFrame();
       // OnEnable comes inside the call, while Start and the first Update come with the next
       // frame.
       t.probe("/A").setEnabled(true);
       t.markedFrame();
     },
     "A.Awake | A.OnEnable | A.Start A.Update"},

    {"DeactivationInsideARoutineRunsToItsNextWaitThenStops",
     R"([{"name": "A", "components": [{"type": "Probe"}]}])",
     {},
     [](EngineTest& t) {
       t.load("Main");
       Probe& a = t.probe("/A");
       // The routine runs to its first wait inside this call, so r1 is written before A.Start.
       a.startRoutine(deactivatesItself(a));
       // Ten frames are longer than both waits of 0.05 seconds together, so r4 would have appeared
       // had the routine gone on.
       t.frames(10);
       a.gameObject().setActive(true);
       t.frames(10);
     },
     "A.Awake A.OnEnable r1 A.Start r2 A.OnDisable r3 A.OnEnable"},

    {"DestroyedObjectGoesAtTheEndOfTheFrameDisabledThenDestroyed",
     R"([{"name": "A", "components": [{"type": "Probe"}]},
         {"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]}])",
     {"LateUpdate"},
     [](EngineTest& t) {
       t.load("Main");
       // Taken while the objects still exist, so that the row can see both references turn empty
       // once the objects are gone.
       ObjectRef b = t.object("/B").ref();
       ObjectRef c = t.object("/B/C").ref();
       // Destroying during Update only queues the object: B and C still get their LateUpdate. Then
       // both are disabled before either is destroyed.
       Probe::on("A", "Update", [](Probe&) { Engine::current().destroy(*Engine::current().findByPath("/B")); });
       t.markedFrame();
       journal().write(std::string("B:") + (b ? "set" : "empty") + " C:" + (c ? "set" : "empty"));
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable B/C.Awake B/C.OnEnable | A.Start B.Start B/C.Start A.LateUpdate "
     "B.LateUpdate B/C.LateUpdate B.OnDisable B/C.OnDisable B.OnDestroy B/C.OnDestroy B:empty C:empty"},

    {"ObjectThatNeverWokeIsDestroyedSilently",
     R"([{"name": "A", "active": false, "components": [{"type": "Probe"}]}])",
     {},
     [](EngineTest& t) {
       t.load("Main");
       ObjectRef a = t.object("/A").ref();
       // A never had its Awake, so neither OnDisable nor OnDestroy is written, yet the reference
       // to it still turns empty.
       Engine::current().destroy(t.object("/A"));
       t.markedFrame();
       journal().write(a ? "A:set" : "A:empty");
     },
     "| A:empty"},

    {"ObjectActivatedDuringUpdateStartsNextFrameBeforeAnyPerFrameCall",
     R"([{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "active": false, "components": [{"type": "Probe"}]}])",
     {"Update", "LateUpdate"},
     [](EngineTest& t) {
       t.load("Main");
       Probe::on("A", "Update", [](Probe& a) {
         // B is activated in the first update only. It wakes at once but gets no Update or
         // LateUpdate in that frame; its Start opens the next one.
         if (a.updates == 1) Engine::current().findByPath("/B")->setActive(true);
       });
       t.markedFrame();
       t.markedFrame();
     },
     "A.Awake A.OnEnable | A.Start A.Update B.Awake B.OnEnable A.LateUpdate | B.Start A.Update B.Update "
     "A.LateUpdate B.LateUpdate"},

    {"ObjectActivatedInStartGetsNoUpdateBeforeItsOwnStart",
     R"([{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "active": false, "components": [{"type": "Probe"}]}])",
     {"Update"},
     [](EngineTest& t) {
       t.load("Main");
       // B wakes in the middle of the Start phase, but its own Start waits for the next frame, so
       // A.Update runs without B.Update beside it.
       Probe::on("A", "Start", [](Probe&) { Engine::current().findByPath("/B")->setActive(true); });
       t.markedFrame();
       t.markedFrame();
     },
     "A.Awake A.OnEnable | A.Start B.Awake B.OnEnable A.Update | B.Start A.Update B.Update"},

    {"ObjectActivatedInAFixedStepGetsNoUpdateBeforeItsOwnStart",
     R"([{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "active": false, "components": [{"type": "Probe"}]}])",
     {"Update", "FixedUpdate"},
     [](EngineTest& t) {
       t.load("Main");
       Probe::on("A", "FixedUpdate", [](Probe&) { Engine::current().findByPath("/B")->setActive(true); });
       journal().write("|");
       // This frame is given its length by hand so that a fixed step falls in it. The marked frame
       // after it shows no FixedUpdate.
       Engine::current().frame(0.02);
       t.markedFrame();
     },
     "A.Awake A.OnEnable | A.Start A.FixedUpdate B.Awake B.OnEnable A.Update | B.Start A.Update B.Update"},

    {"AwakeThatDeactivatesItsObjectStopsTheRestOfTheSubtree",
     R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Probe"}],
          "children": [{"name": "B", "components": [{"type": "Probe"}]}]}])",
     {},
     [](EngineTest& t) {
       // Set before the load, because Awake already runs during the load.
       Probe::on("A", "Awake", [](Probe& p) {
         // Only the first of A's two probes switches the object off. The second then gets no
         // Awake, B is not reached, and no OnDisable follows because OnEnable never came.
         if (&p == p.gameObject().components()[0].get()) p.gameObject().setActive(false);
       });
       t.load("Main");
       t.markedFrame();
     },
     "A.Awake |"},
};

class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, Journal) {
  const LifecycleCase& c = GetParam();
  // Done before boot and load, so that the extra calls are recorded from the first one on.
  for (const auto& e : c.alsoRecorded) journal().recorded.insert(e);
  content_.scene("Main", c.objects);
  boot();
  c.run(*this);
  EXPECT_EQ(journal().text(), c.expected);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rw::testing
