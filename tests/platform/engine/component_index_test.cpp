// Finding a component by type answers from the engine's component index;
// after every change the game can make at run time (a component added or
// destroyed, activation, a move in the tree, a copy, destruction, a scene
// switch) it must give exactly what a walk over every object of the loaded
// scenes gives: the first in scene order on an active object, else the first;
// and all of them in scene order.

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// Compares the engine's component lookups with two plain walks over its objects, scanForComponent
// and scanForAll, which serve as the reference. Each row of kChanges makes one change to the same
// small scene, and the parameterised test then asks both sides for the same types and expects the
// same pointers in the same order. It asks straight after the change and, for the single lookup,
// once more a frame later.
Component* scanForComponent(const Engine& engine, std::string_view type) {
  Component* firstActive = nullptr;
  Component* firstAny = nullptr;
  engine.forEachObject([&](GameObject& o) {
    Component* c = o.getComponent(type);
    // The walk goes on to the last object, so once an active match is found the rest must be
    // passed over.
    if (!c || firstActive) return;
    if (o.activeInHierarchy()) firstActive = c;
    else if (!firstAny) firstAny = c;
  });
  return firstActive ? firstActive : firstAny;
}

std::vector<Component*> scanForAll(const Engine& engine, std::string_view type) {
  std::vector<Component*> out;
  engine.forEachObject([&](GameObject& o) {
    // This takes one component per object, so a second Probe on the same object adds no entry, and
    // findAllComponents has to agree.
    if (Component* c = o.getComponent(type)) out.push_back(c);
  });
  return out;
}

struct ComponentChange {
  const char* name;
  std::function<void(EngineTest&)> act;
};

// GoogleTest finds this by argument lookup and prints a failing row by its name instead of its raw
// bytes.
void PrintTo(const ComponentChange& c, std::ostream* out) { *out << c.name; }

// EngineTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ComponentIndex : public EngineTest, public ::testing::WithParamInterface<ComponentChange> {};

const ComponentChange kChanges[] = {
    {"Nothing", [](EngineTest&) {}},
    {"AddedAtRunTimeToAnEarlierObject", [](EngineTest& t) { t.object("/First").addComponent<Probe>(); }},
    {"AddedBesideOneOfTheSameType", [](EngineTest& t) { t.object("/Road/Post").addComponent<Probe>(); }},
    {"DestroyedWaitingForTheEndOfTheFrame",
     [](EngineTest& t) { t.engine_->destroy(*t.object("/Road/Post").getComponent<Probe>()); }},
    {"DestroyedAndGone",
     [](EngineTest& t) {
       t.engine_->destroy(*t.object("/Road/Post").getComponent<Probe>());
       t.frames(1);
     }},
    {"ObjectDestroyedAndGone",
     [](EngineTest& t) {
       t.engine_->destroy(t.object("/Road"));
       t.frames(1);
     }},
    {"ParentDeactivated", [](EngineTest& t) { t.object("/Road").setActive(false); }},
    {"EveryOneDeactivated",
     [](EngineTest& t) {
       // Asleep is inactive from the start, so with these two off no Probe is on an active object
       // and the answer falls back to the first of any kind, the one on Asleep.
       t.object("/Road").setActive(false);
       t.object("/Last").setActive(false);
     }},
    {"InactiveOneActivated", [](EngineTest& t) { t.object("/Asleep").setActive(true); }},
    {"MovedAheadInTheTree", [](EngineTest& t) { t.object("/Last").setParent(&t.object("/First")); }},
    {"Copied",
     [](EngineTest& t) {
       t.engine_->instantiate(t.object("/Last"), glm::vec3(0), glm::quat(1, 0, 0, 0));
       t.engine_->destroy(t.object("/Road"));
       t.frames(1);
     }},
    {"KeptAcrossScenes",
     [](EngineTest& t) {
       t.engine_->dontDestroyOnLoad(t.object("/Last"));
       t.load("Other");
     }},
    {"SceneSwitched", [](EngineTest& t) { t.load("Other"); }},
    {"AddedWhileGoing",
     [](EngineTest& t) {
       // The hook's path has no leading slash, unlike the one given to object(). It adds a
       // component to an object that is already on its way out.
       Probe::on("Road/Post", "OnDisable", [](Probe& p) { p.gameObject().addComponent<Keeper>(); });
       t.engine_->destroy(t.object("/Road"));
       t.frames(1);
     }},
};

TEST_P(ComponentIndex, AnswersAsAScanOfEveryObject) {
  // Asleep stands ahead of Road, so the unchanged scene must answer with the Probe on Post, not
  // simply the first one in scene order.
  content_.scene("Main", R"([
    {"name": "First"},
    {"name": "Asleep", "active": false, "components": [{"type": "Probe", "count": 1}]},
    {"name": "Road", "children": [
      {"name": "Post", "components": [{"type": "Probe", "count": 2}]},
      {"name": "Gate", "components": [{"type": "Keeper"}]}]},
    {"name": "Last", "components": [{"type": "Probe", "count": 3}]}])");
  content_.scene("Other", R"([{"name": "Far", "components": [{"type": "Probe", "count": 9}]}])");
  boot();
  load("Main");
  frames(1);
  GetParam().act(*this);
  for (const char* type : {"Probe", "Keeper", "Nobody"}) {
    EXPECT_EQ(engine_->findComponent(type), scanForComponent(*engine_, type)) << type;
    EXPECT_EQ(engine_->findAllComponents(type), scanForAll(*engine_, type)) << type;
  }
  // Destruction that was put off gets done in this frame, so an index still holding the old
  // pointer would now differ from the walk.
  frames(1);
  for (const char* type : {"Probe", "Keeper", "Nobody"}) {
    EXPECT_EQ(engine_->findComponent(type), scanForComponent(*engine_, type)) << type << ", a frame later";
  }
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, ComponentIndex, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::testing
