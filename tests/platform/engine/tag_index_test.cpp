// Finding by tag answers from the engine's tag index; after every change the
// game can make at run time (a new tag, activation, a move in the tree, a
// copy, destruction, a scene switch) it must give exactly what a walk over
// every object of the loaded scenes gives, in the same order.

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// The reference answer, built without the index. An object counts if it has the tag, it and its
// parents are active, and it is not waiting to be destroyed. The pointers are only good until
// objects are removed, so they are compared at once.
std::vector<GameObject*> scanForTag(const Engine& engine, const std::string& tag) {
  std::vector<GameObject*> out;
  engine.forEachObject([&](GameObject& o) {
    if (o.tag() == tag && o.activeInHierarchy() && !o.destroyed()) out.push_back(&o);
  });
  return out;
}

// One change to a running scene. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct TagChange {
  const char* name;
  std::function<void(EngineTest&)> act;
};

// GoogleTest finds this by argument type. Without it a failing parameter would be shown as raw
// bytes.
void PrintTo(const TagChange& c, std::ostream* out) { *out << c.name; }

class TagIndex : public EngineTest, public ::testing::WithParamInterface<TagChange> {};

// The paths refer to the "Main" scene set up in the test body, so renaming an object there means
// changing it here too.
const TagChange kChanges[] = {
    {"Nothing", [](EngineTest&) {}},
    {"TagGivenAtRunTime", [](EngineTest& t) { t.object("/Road/Post2").setTag("Gate"); }},
    {"TagTakenAway", [](EngineTest& t) { t.object("/Gate1").setTag("Untagged"); }},
    {"TagSwapped", [](EngineTest& t) { t.object("/Gate1").setTag("Finish"); }},
    {"ParentDeactivated", [](EngineTest& t) { t.object("/Road").setActive(false); }},
    {"ParentDeactivatedThenActivated",
     [](EngineTest& t) {
       // Gate3 leaves the answer and returns. It must come back between Gate1 and Gate4; an index
       // that only appended would list it last.
       t.object("/Road").setActive(false);
       t.object("/Road").setActive(true);
     }},
    {"InactiveOneActivated", [](EngineTest& t) { t.object("/Asleep").setActive(true); }},
    {"MovedAheadInTheTree", [](EngineTest& t) { t.object("/Road/Gate3").setParent(nullptr); }},
    {"MovedUnderAnEarlierObject", [](EngineTest& t) { t.object("/Gate4").setParent(&t.object("/Gate1")); }},
    {"DestroyedWaitingForTheEndOfTheFrame", [](EngineTest& t) { t.engine_->destroy(t.object("/Gate1")); }},
    {"DestroyedAndGone",
     [](EngineTest& t) {
       // Destruction takes effect at the end of the frame, so one frame is run. Gate3 has to
       // vanish along with its parent.
       t.engine_->destroy(t.object("/Road"));
       t.frames(1);
     }},
    {"Copied",
     [](EngineTest& t) {
       // The copy brings its children, so another Gate3 and two more posts enter the index without
       // any call to setTag.
       t.engine_->instantiate(t.object("/Road"), glm::vec3(0), glm::quat(1, 0, 0, 0));
     }},
    {"KeptAcrossScenes",
     [](EngineTest& t) {
       // Must come before the load, which would otherwise take Gate4 away with the old scene.
       t.engine_->dontDestroyOnLoad(t.object("/Gate4"));
       t.load("Other");
     }},
    {"SceneSwitched", [](EngineTest& t) { t.load("Other"); }},
    {"TaggedWhileGoing",
     [](EngineTest& t) {
       // The tag changes while the object is being torn down. Neither the old nor the new tag may
       // keep a pointer to it afterwards.
       Probe::on("Gate1", "OnDisable", [](Probe& p) { p.gameObject().setTag("Finish"); });
       t.engine_->destroy(t.object("/Gate1"));
       t.frames(1);
     }},
};

TEST_P(TagIndex, AnswersAsAScanOfEveryObject) {
  // The gates cover a root object, a child and an inactive object. Before any change "Gate" gives
  // Gate1, Gate3 and Gate4, without Asleep.
  content_.scene("Main", R"([
    {"name": "Gate1", "tag": "Gate", "components": [{"type": "Probe"}]},
    {"name": "Road", "children": [
      {"name": "Post1", "tag": "Post"},
      {"name": "Post2", "tag": "Post"},
      {"name": "Gate3", "tag": "Gate"}]},
    {"name": "Asleep", "tag": "Gate", "active": false},
    {"name": "Gate4", "tag": "Gate"},
    {"name": "End", "tag": "Finish"}])");
  content_.scene("Other", R"([{"name": "Gate9", "tag": "Gate"}, {"name": "End", "tag": "Finish"}])");
  boot();
  load("Main");
  frames(1);
  GetParam().act(*this);
  // All tags are checked after each change, not just the one that moved. No object carries
  // "Nobody", so it covers the empty list and the null result.
  for (const std::string tag : {"Gate", "Post", "Finish", "Untagged", "Nobody"}) {
    const auto expected = scanForTag(*engine_, tag);
    EXPECT_EQ(engine_->findAllWithTag(tag), expected) << tag;
    EXPECT_EQ(engine_->findWithTag(tag), expected.empty() ? nullptr : expected.front()) << tag;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, TagIndex, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::testing
