// The frame's fixed, update and late passes visit only the components whose
// type has that callback, and still in the order the components were enabled,
// with the same rules for components enabled or disabled during a pass.

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

class NoCallbacks : public Component {};
class LateOnly : public Component {
 public:
  void lateUpdate() override { journal().write(shortPath(gameObject()) + ".Late"); }
};
class FixedOnly : public Component {
 public:
  void fixedUpdate() override { journal().write(shortPath(gameObject()) + ".Fixed"); }
};
class UpdateBase : public Component {
 public:
  void update() override { journal().write(shortPath(gameObject()) + ".Update"); }
};
// Takes its Update from a base between it and Component.
class UpdateDerived : public UpdateBase {};
class PrivateUpdate : public Component {
 private:
  void update() override { journal().write(shortPath(gameObject()) + ".Private"); }
};

struct PhaseCase {
  const char* type;
  unsigned expected;
  unsigned actual;
};

TEST(FramePhases, ATypeTakesPartInThePassesWhoseCallbackItOverrides) {
  const PhaseCase cases[] = {
      {"NoCallbacks", 0, framePhasesOf<NoCallbacks>()},
      {"LateOnly", kLateUpdatePhase, framePhasesOf<LateOnly>()},
      {"FixedOnly", kFixedUpdatePhase, framePhasesOf<FixedOnly>()},
      {"UpdateBase", kUpdatePhase, framePhasesOf<UpdateBase>()},
      {"UpdateDerived", kUpdatePhase, framePhasesOf<UpdateDerived>()},
      {"PrivateUpdate", kUpdatePhase,
       framePhasesOf<PrivateUpdate>()},
      {"Probe", kEveryFramePhase, framePhasesOf<Probe>()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.type;
}

class FramePassesTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    static const bool registered = [] {
      registry().add<NoCallbacks>("PassNoCallbacks");
      registry().add<LateOnly>("PassLateOnly");
      registry().add<FixedOnly>("PassFixedOnly");
      registry().add<UpdateDerived>("PassUpdateDerived");
      return true;
    }();
    (void)registered;
    journal().recorded = {"Update", "LateUpdate", "FixedUpdate", "Start"};
  }
};

TEST_F(FramePassesTest, EachPassKeepsTheOrderOfEnablingAcrossTypes) {
  content_.scene("Main", R"([
    {"name": "A", "components": [{"type": "PassUpdateDerived"}, {"type": "PassNoCallbacks"}]},
    {"name": "B", "components": [{"type": "Probe"}, {"type": "PassLateOnly"}]},
    {"name": "C", "components": [{"type": "PassFixedOnly"}, {"type": "PassUpdateDerived"}]},
    {"name": "D", "components": [{"type": "PassLateOnly"}]}])");
  boot();
  load("Main");
  markedFrame();
  journal().clear();
  // With the first frame's remainder, two fixed steps are due.
  engine_->frame(0.03);
  EXPECT_EQ(journal().text(),
            "B.FixedUpdate C.Fixed B.FixedUpdate C.Fixed A.Update B.Update C.Update B.LateUpdate B.Late D.Late");
}

TEST_F(FramePassesTest, AComponentDisabledInUpdateMissesItsLateUpdateAndOneEnabledThereGetsIt) {
  content_.scene("Main", R"([
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "PassLateOnly"}]},
    {"name": "C", "components": [{"type": "Probe"}]}])");
  boot();
  load("Main");
  markedFrame();
  Probe::on("A", "Update", [this](Probe&) {
    object("/B").components()[0]->setEnabled(false);
    object("/C").getComponent<Probe>()->setEnabled(false);
    object("/C").getComponent<Probe>()->setEnabled(true);
  });
  journal().clear();
  engine_->frame(0.01);
  // C, enabled again during the pass, waits for the next Update but is at the
  // end of the list for this frame's late pass, as when it was first enabled.
  EXPECT_EQ(journal().text(), "A.FixedUpdate C.FixedUpdate A.Update A.LateUpdate C.LateUpdate");
  Probe::actions().clear();
  object("/B").components()[0]->setEnabled(true);
  journal().clear();
  engine_->frame(0.01);
  // B, enabled last, now comes last.
  EXPECT_EQ(journal().text(), "A.Update C.Update A.LateUpdate C.LateUpdate B.Late");
}

TEST_F(FramePassesTest, DestroyedComponentsLeaveEveryPass) {
  content_.scene("Main", R"([
    {"name": "A", "components": [{"type": "PassLateOnly"}, {"type": "PassFixedOnly"}]},
    {"name": "B", "components": [{"type": "PassLateOnly"}]}])");
  boot();
  load("Main");
  markedFrame();
  engine_->destroy(object("/A"));
  engine_->frame(0.01);
  journal().clear();
  engine_->frame(0.03);
  EXPECT_EQ(journal().text(), "B.Late");
}

}  // namespace
}  // namespace rw::testing
