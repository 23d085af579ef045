// Bad scene content: every fault is reported with the file, the object path
// and what is wrong, the load fails cleanly and the scene that was running
// stays. Good content lands in the fields it names.

#include "platform/engine/scene_files.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

class SceneLoaderTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    content_.scene("Good", R"([{"name": "Keep", "components": [{"type": "Probe"}]}])");
  }
};

struct BadContentCase {
  const char* name;
  const char* objects;  // the "objects" of scene "Bad" in bad.json
  std::vector<std::string> expected;  // each must appear in the error
};

// 2147483647 is the largest count, so 3000000000 is a sound JSON integer that the setting still
// refuses. 2.5 is reported as "a number", not "an integer". Relative references start at the
// object that holds the component: "../Missing" in /Root/Child means /Root/Missing, and the "." in
// others is Root itself, which leaves only others[1] at fault. Expected text is cut in two where
// the words between are left unchecked.
const BadContentCase kBadContent[] = {
    {"UnknownComponent", R"([{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Probee"}]}]}])",
     {"scene: [Bad.json] /Root/Child: unknown component \"Probee\""}},
    {"SettingOfTheWrongType",
     R"([{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Probe", "count": "seven"}]}]}])",
     {"[Bad.json] /Root/Child: Probe.count: expected an integer, found a string"}},
    {"FractionForAnInteger", R"([{"name": "Root", "components": [{"type": "Probe", "count": 2.5}]}])",
     {"[Bad.json] /Root: Probe.count: expected an integer, found a number"}},
    {"IntegerOutOfRange", R"([{"name": "Root", "components": [{"type": "Probe", "count": 3000000000}]}])",
     {"[Bad.json] /Root: Probe.count: expected an integer from -2147483648 to 2147483647"}},
    {"HugeNumberForAnInteger", R"([{"name": "Root", "components": [{"type": "Probe", "count": 1e20}]}])",
     {"[Bad.json] /Root: Probe.count: expected an integer"}},
    {"ShortVector", R"([{"name": "Root", "components": [{"type": "Probe", "offset": [1, 2]}]}])",
     {"[Bad.json] /Root: Probe.offset: expected [x, y, z], found an array"}},
    {"WrongTypeInsideAnArray", R"([{"name": "Root", "components": [{"type": "Probe", "others": [".", 5]}]}])",
     {"[Bad.json] /Root: Probe.others[1]: expected an object path"}},
    {"UnresolvedReference",
     R"([{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Probe", "target": "../Missing"}]}]}])",
     {"[Bad.json] /Root/Child: Probe.target: no object at \"../Missing\""}},
    {"ReferenceToAnObjectWithoutTheComponent",
     R"([{"name": "Root", "components": [{"type": "Probe", "peer": "/Plain"}]}, {"name": "Plain"}])",
     {"[Bad.json] /Root: Probe.peer: the object at \"/Plain\" has no Probe"}},
    {"UnknownSetting", R"([{"name": "Root", "components": [{"type": "Probe", "speeed": 2}]}])",
     {"[Bad.json] /Root: Probe has no setting \"speeed\""}},
    {"NameThatIsNotAString", R"([{"name": 5, "components": [{"type": "Probe"}]}])",
     {"[Bad.json]", "\"name\" must be a string"}},
    {"ComponentTypeThatIsNotAString", R"([{"name": "Root", "components": [{"type": 7}]}])",
     {"[Bad.json] /Root: a component needs a \"type\""}},
    {"ChildrenThatAreNotAnArray", R"([{"name": "Root", "children": {"name": "Child"}}])",
     {"[Bad.json] /Root: \"children\" must be an array"}},
    {"MissingPrefab", R"([{"name": "Root", "prefab": "nothing"}])",
     {"[Bad.json] /Root: prefab \"nothing\"", "cannot be opened"}},
    {"PrefabWithMalformedComponents", R"([{"name": "Root", "prefab": "wheel", "components": [5]}])",
     {"[Bad.json] /Root: a component needs a \"type\""}},
    {"EveryFaultOfAFileAtOnce",
     R"([{"name": "A", "components": [{"type": "Nope"}]}, {"name": "B", "components": [{"type": "Probe", "flag": 1}]}])",
     {"[Bad.json] /A: unknown component \"Nope\"", "[Bad.json] /B: Probe.flag: expected true or false, found an integer"}},
};

TEST_F(SceneLoaderTest, BadContentNamesFileObjectAndFaultAndKeepsTheRunningScene) {
  // Written once for all cases. The prefab is sound, so in the case that uses it the fault lies in
  // the instance's own component list.
  content_.write("prefabs/wheel.json", R"({"name": "Wheel", "components": [{"type": "Probe", "count": 4}]})");
  for (const BadContentCase& c : kBadContent) {
    SCOPED_TRACE(c.name);
    content_.scene("Bad", c.objects);
    engine_.reset();
    boot();
    load("Good");
    // What loading Good recorded is cleared here, so whatever the journal holds later comes from
    // the failed load.
    journal().clear();
    std::string error;
    EXPECT_FALSE(engine_->loadSceneNow("Bad", &error));
    for (const auto& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << "missing: " << e << "\nin: " << error;
    ASSERT_NE(engine_->activeScene(), nullptr);
    EXPECT_EQ(engine_->activeScene()->name(), "Good");
    EXPECT_NE(engine_->findByPath("/Keep"), nullptr);
    // An empty journal shows two things: no component of Bad woke, and Keep was not disabled or
    // destroyed on the way.
    EXPECT_EQ(journal().text(), "") << "no callbacks run for a scene that failed to load";
  }
}

// An object's messages come in one order, whatever order its keys are written in.
TEST_F(SceneLoaderTest, AnObjectsFaultsAreListedInTheSameOrderHoweverItsKeysAreWritten) {
  // The same nine keys with the same values, in two orders. "zeta" comes before "alpha" in the
  // first text and after it in the second.
  const char* kOrders[] = {
      R"([{"name": 5, "zeta": 1, "tag": 3, "layer": 40, "active": 1, "position": 1, "rotation": 2, "scale": "big", "alpha": 0}])",
      R"([{"scale": "big", "rotation": 2, "position": 1, "alpha": 0, "active": 1, "layer": 40, "tag": 3, "zeta": 1, "name": 5}])",
  };
  // The name comes first, then the unknown keys in alphabetical order, then the other known keys
  // in a fixed order. The faulty name 5 still serves as the path, /5, so the messages can be
  // placed.
  const std::string expected =
      "scene: [Bad.json] /5: \"name\" must be a string, found an integer\n"
      "scene: [Bad.json] /5: unknown key \"alpha\"\n"
      "scene: [Bad.json] /5: unknown key \"zeta\"\n"
      "scene: [Bad.json] /5: \"tag\" must be a string\n"
      "scene: [Bad.json] /5: \"layer\" must be an integer from 0 to 31\n"
      "scene: [Bad.json] /5: \"active\" must be true or false\n"
      "scene: [Bad.json] /5: \"position\" must be [x, y, z]\n"
      "scene: [Bad.json] /5: \"rotation\" must be [pitch, yaw, roll] in degrees\n"
      "scene: [Bad.json] /5: \"scale\" must be a number or [x, y, z]";
  for (const char* objects : kOrders) {
    SCOPED_TRACE(objects);
    content_.scene("Bad", objects);
    engine_.reset();
    boot();
    std::string error;
    EXPECT_FALSE(engine_->loadSceneNow("Bad", &error));
    // The whole text is compared, so an extra, missing or repeated message fails, and so does a
    // newline after the last one.
    EXPECT_EQ(error, expected);
  }
}

// Each setting's message names its own component and key, on every object.
TEST_F(SceneLoaderTest, SettingFaultsOfSeveralComponentsEachNameTheirOwnTypeAndKey) {
  content_.scene("Bad", R"([{"name": "A", "components": [{"type": "Probe", "count": "x", "flag": 2}]},
                            {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "offset": 1}]}]}])");
  boot();
  std::string error;
  EXPECT_FALSE(engine_->loadSceneNow("Bad", &error));
  // Messages follow the order of the objects in the file, and C's carries the full path /B/C. The
  // exact comparison also catches a message that borrows the type or key of another.
  EXPECT_EQ(error,
            "scene: [Bad.json] /A: Probe.count: expected an integer, found a string\n"
            "scene: [Bad.json] /A: Probe.flag: expected true or false, found an integer\n"
            "scene: [Bad.json] /B/C: Probe.offset: expected [x, y, z], found an integer");
}

TEST_F(SceneLoaderTest, FileThatDoesNotParseIsNamedWithTheLineAtTheScan) {
  content_.write("scenes/Broken.json", "{ \"scene\": \"Broken\",\n  \"objects\": [ { \"name\": \"A\", } ] }");
  engine_ = std::make_unique<Engine>(Engine::Config{content_.dir(), true});
  auto problems = engine_->scenes().scan();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("scene: [Broken.json]: not valid JSON"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("line 2"), std::string::npos) << problems[0];
  std::string error;
  EXPECT_TRUE(engine_->loadSceneNow("Good", &error)) << "the other scenes still load: " << error;
}

TEST_F(SceneLoaderTest, BadBackgroundLoadIsAContentErrorAndTheGameStops) {
  content_.scene("Bad", R"([{"name": "Root", "components": [{"type": "Nope"}]}])");
  boot();
  load("Good");
  // No error comes back from this call, so the test reads the outcome from the quit request, the
  // exit code and the log.
  engine_->loadSceneAsync("Bad");
  frames(5);
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_EQ(engine_->exitCode(), 2);
  EXPECT_NE(allLog().find("[Bad.json] /Root: unknown component \"Nope\""), std::string::npos) << allLog();
  // Frames still run after the quit request, so a plain load of an unknown name is reported in the
  // log too. The test looks after a frame, since a plain load acts at the end of one.
  engine_->loadScene("Nowhere");
  frames(1);
  EXPECT_NE(allLog().find("no scene named \"Nowhere\""), std::string::npos) << allLog();
  EXPECT_EQ(engine_->activeScene()->name(), "Good");
}

TEST_F(SceneLoaderTest, PrefabSettingsAreOverriddenByTheInstanceAndReferencesResolve) {
  content_.write("prefabs/wheel.json", R"({"name": "Wheel", "tag": "Round",
      "components": [{"type": "Probe", "count": 4, "label": "stock"}], "children": [{"name": "Hub"}]})");
  // Front names the type Probe that the wheel already has, so its settings go over the prefab's:
  // label changes and count keeps the stock 4. "../Rear" points to an object written later in the
  // file, and "./Hub" to one that comes from the prefab, so references can't be resolved until all
  // of these objects exist.
  content_.scene("Main", R"([{"name": "Car", "children": [
      {"name": "Front", "prefab": "wheel", "position": [0, 0, 1], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "label": "racing", "target": "./Hub", "others": ["../Rear", "/Car"]}]},
      {"name": "Rear", "prefab": "wheel"}]}])");
  boot();
  load("Main");
  GameObject& front = object("/Car/Front");
  const Probe& p = *front.getComponent<Probe>();
  EXPECT_EQ(front.tag(), "Round");
  EXPECT_EQ(p.count, 4);
  EXPECT_EQ(p.label, "racing");
  EXPECT_EQ(p.target.get(), front.findChild("Hub"));
  ASSERT_EQ(p.others.size(), 2u);
  EXPECT_EQ(p.others[0].get(), &object("/Car/Rear"));
  EXPECT_EQ(p.others[1].get(), &object("/Car"));
  EXPECT_EQ(front.transform().localPosition(), glm::vec3(0, 0, 1));
  EXPECT_LT(glm::length(front.transform().forward() - glm::vec3(1, 0, 0)), 1e-5f) << "yaw 90 turns +z to +x";
  // Rear uses the same prefab with no settings of its own, so "stock" shows that Front's override
  // did not reach it.
  EXPECT_EQ(object("/Car/Rear").getComponent<Probe>()->label, "stock");
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// The scan reads only each file's top-level "scene" name, never building the
// document; what it finds must be what reading the whole file would find.
struct ScanCase {
  const char* name;
  const char* text;
  const char* found;    // the scene name the library then has, or ""
  const char* problem;  // part of the one problem reported, or ""
};

// Writes no Good scene, so the library's names come from the one file a case writes.
class SceneScan : public EngineTest, public ::testing::WithParamInterface<ScanCase> {};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ScanCase's namespace. It
// shows the case name in place of the raw bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// Names below the top level don't count, whether strings or not: "Inner" and 3 are passed over. Of
// two top-level names the last one holds, so the scan can't stop at the first. BrokenAfterTheName
// needs the same, since a fault behind the name still makes the file invalid.
const ScanCase kScanCases[] = {
    {"NameFirst", R"({"scene": "Yard", "objects": []})", "Yard", ""},
    {"NameAfterTheObjects", R"({"objects": [{"name": "A", "scene": "Inner", "children": [{"scene": 3}]}], "scene": "Yard"})",
     "Yard", ""},
    {"LastOfTwoNamesCounts", R"({"scene": "First", "scene": "Yard"})", "Yard", ""},
    {"NameOnlyBelowTheTop", R"({"objects": [{"scene": "Inner"}]})", "", "needs a \"scene\" name"},
    {"NameNotAString", R"({"scene": ["Yard"], "objects": []})", "", "needs a \"scene\" name"},
    {"NameANumber", R"({"scene": 7})", "", "needs a \"scene\" name"},
    {"TopLevelArray", R"([{"scene": "Yard"}])", "", "needs a \"scene\" name"},
    {"BrokenAfterTheName", R"({"scene": "Yard", "objects": [})", "", "not valid JSON"},
};

TEST_P(SceneScan, FindsTheTopLevelNameOfAWholeValidFile) {
  const ScanCase& c = GetParam();
  // The file is called Case and the scene Yard, so the name must come from the text.
  content_.write("scenes/Case.json", c.text);
  engine_ = std::make_unique<Engine>(Engine::Config{content_.dir(), true});
  auto problems = engine_->scenes().scan();
  // A test of the first character: an empty string starts with its terminator, which counts as
  // false.
  if (*c.problem) {
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(std::string("scene: [Case.json]: ") + c.problem), std::string::npos) << problems[0];
  } else {
    // The streamed front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  if (*c.found) {
    EXPECT_TRUE(engine_->scenes().has(c.found));
  }
  EXPECT_EQ(engine_->scenes().names().size(), *c.found ? 1u : 0u);
}

// These become part of the test names, so each must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, SceneScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::testing
