// Settings a component declares required: left unset in a scene, each is
// reported by itself with the file, the object path, the component and the
// key (array entries and record fields included), and the scene does not load;
// set, the scene loads.

#include <gtest/gtest.h>

#include "platform/engine/reflection.h"
#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// A component with required settings of several kinds is loaded twice: from a scene that leaves
// some unset, where each must be named in the error, and from one that sets them all. This record
// is used in a list inside that component, so the check also has to go down into the entries of a
// list and the fields of a record. The component type must be registered before either scene is
// loaded.
struct Leg {
  static constexpr const char* kRecordName = "Leg";
  ObjectRef end;
  std::vector<ObjectRef> marks;
  int laps = 0;
  static void reflect(RecordBuilder<Leg>& r) {
    r.field("end", &Leg::end, kRequired).field("marks", &Leg::marks, kRequired).field("laps", &Leg::laps);
  }
};

class Needy : public Component {
 public:
  ObjectRef target;
  CompRef<Probe> peer;
  ClipRef click;
  std::string link;
  std::string note;  // optional: may stay empty
  std::vector<ObjectRef> stops;
  // A list of records cannot itself be required, but the required fields of each entry in it are
  // still checked.
  std::vector<Leg> legs;

  static void reflect(TypeBuilder<Needy>& t) {
    // A setting marked kRequired is reported with just "is not set". The text given to Required
    // for link is added after a colon.
    t.field("target", &Needy::target, kRequired)
        .field("peer", &Needy::peer, kRequired)
        .field("click", &Needy::click, kRequired)
        .field("link", &Needy::link, Required{"every link is part of the content"})
        .field("note", &Needy::note)
        .field("stops", &Needy::stops, kRequired)
        .field("legs", &Needy::legs);
  }
};

// Only what can be unset can be required; a number always has a value.
static_assert(Requirable<ObjectRef> && Requirable<CompRef<Probe>> && Requirable<ClipRef> && Requirable<std::string>);
static_assert(Requirable<std::vector<ObjectRef>>);
// Requiring one of these is ruled out at compile time, not when a scene loads.
static_assert(!Requirable<int> && !Requirable<float> && !Requirable<std::vector<Leg>>);

class RequiredSettingsTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    // The registry is shared by the tests in one process, while SetUp runs before each of them, so
    // the type is added the first time only.
    static bool registered = false;
    if (!registered) registry().add<Needy>("Needy");
    registered = true;
  }
};

TEST_F(RequiredSettingsTest, EachUnsetRequiredSettingIsNamedWithFileObjectComponentAndKey) {
  content_.scene("Unset", R"([{"name": "Stop"}, {"name": "Root", "children": [{"name": "Holder",
      "components": [{"type": "Needy", "stops": ["/Stop", null], "legs": [{"end": "/Stop", "marks": []},
                                                                         {"marks": ["/Stop", null]}]}]}]}])");
  boot();
  std::string error;
  EXPECT_FALSE(engine_->loadSceneNow("Unset", &error));
  const std::string where = "scene: [Unset.json] /Root/Holder: Needy: ";
  // The null in stops is its second entry, hence index 1. The first leg has an end and an empty
  // marks list, which counts as set. The second has no end and a null as its second mark.
  for (const char* key : {"target is not set", "peer is not set", "click is not set",
                          "link is not set: every link is part of the content", "stops[1] is not set",
                          "legs[1].end is not set", "legs[1].marks[1] is not set"}) {
    EXPECT_NE(error.find(where + key), std::string::npos) << "missing: " << key << "\nin: " << error;
  }
  // These are searched as beginnings of a message, so "legs[0]" would catch a complaint about any
  // field of the first leg.
  for (const char* set : {"note", "stops[0]", "legs[0]", "legs[1].marks[0]", "laps"})
    EXPECT_EQ(error.find(std::string("Needy: ") + set), std::string::npos) << set << " is set or optional:\n" << error;
  EXPECT_EQ(engine_->activeScene(), nullptr);
}

TEST_F(RequiredSettingsTest, SceneWithEveryRequiredSettingSetLoads) {
  // Stop carries a Probe here because peer refers to a component and needs one on the object it
  // names.
  content_.scene("Whole", R"([{"name": "Stop", "components": [{"type": "Probe"}]}, {"name": "Holder",
      "components": [{"type": "Needy", "target": "/Stop", "peer": "/Stop", "click": "click", "link": "https://example.org",
                      "stops": ["/Stop"], "legs": [{"end": "/Stop", "marks": ["/Stop"]}]}]}])");
  boot();
  load("Whole");
  const Needy* needy = object("/Holder").getComponent<Needy>();
  ASSERT_NE(needy, nullptr);
  std::vector<std::string> problems;
  findUnsetSettings(*needy, problems);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace rw::testing
