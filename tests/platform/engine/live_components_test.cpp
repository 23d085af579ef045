// The engine's lists of live components by type answer as a walk over every
// object of the loaded scenes would: after activation, a component switched
// off or on, a move in the tree, a copy, destruction, a component added at
// run time and a scene switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

std::set<const Component*> scanForProbes(const Engine& engine) {
  std::set<const Component*> out;
  engine.forEachObject([&](GameObject& o) {
    for (const auto& c : o.components())
      if (c->type().name == "Probe" && c->isActiveAndEnabled()) out.insert(c.get());
  });
  return out;
}

struct LiveChange {
  const char* name;
  std::function<void(EngineTest&)> act;
};

void PrintTo(const LiveChange& c, std::ostream* out) { *out << c.name; }

class LiveComponents : public EngineTest, public ::testing::WithParamInterface<LiveChange> {};

const LiveChange kChanges[] = {
    {"Nothing", [](EngineTest&) {}},
    {"ParentDeactivated", [](EngineTest& t) { t.object("/Road").setActive(false); }},
    {"ParentDeactivatedThenActivated",
     [](EngineTest& t) {
       t.object("/Road").setActive(false);
       t.object("/Road").setActive(true);
     }},
    {"InactiveOneActivated", [](EngineTest& t) { t.object("/Asleep").setActive(true); }},
    {"ComponentSwitchedOff", [](EngineTest& t) { t.object("/Road/Post1").getComponent("Probe")->setEnabled(false); }},
    {"MovedUnderAnInactiveObject", [](EngineTest& t) { t.object("/Road/Post2").setParent(&t.object("/Asleep")); }},
    {"ComponentAdded", [](EngineTest& t) { t.object("/End").addComponent(registry().find("Probe")->create()); }},
    {"DestroyedAndGone",
     [](EngineTest& t) {
       t.engine_->destroy(t.object("/Road"));
       t.frames(1);
     }},
    {"ComponentDestroyed",
     [](EngineTest& t) {
       t.engine_->destroy(*t.object("/Gate1").getComponent("Probe"));
       t.frames(1);
     }},
    {"Copied",
     [](EngineTest& t) { t.engine_->instantiate(t.object("/Road"), glm::vec3(0), glm::quat(1, 0, 0, 0)); }},
    {"SceneSwitched", [](EngineTest& t) { t.load("Other"); }},
};

TEST_P(LiveComponents, AnswerAsAScanOfEveryObject) {
  content_.scene("Main", R"([
    {"name": "Gate1", "components": [{"type": "Probe"}]},
    {"name": "Road", "children": [
      {"name": "Post1", "components": [{"type": "Probe"}]},
      {"name": "Post2", "components": [{"type": "Probe"}, {"type": "Probe"}]}]},
    {"name": "Asleep", "active": false, "components": [{"type": "Probe"}]},
    {"name": "End"}])");
  content_.scene("Other", R"([{"name": "Gate9", "components": [{"type": "Probe"}]}])");
  boot();
  load("Main");
  frames(1);
  const uint64_t before = engine_->liveVersion();
  GetParam().act(*this);
  const auto& live = engine_->liveComponents(*registry().find("Probe"));
  EXPECT_EQ(std::set<const Component*>(live.begin(), live.end()), scanForProbes(*engine_));
  EXPECT_EQ(live.size(), scanForProbes(*engine_).size());  // each once
  if (std::string(GetParam().name) != "Nothing") {
    EXPECT_NE(engine_->liveVersion(), before);  // what keeps a picture of the lists knows to look again
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, LiveComponents, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::testing
