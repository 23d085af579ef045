// Scene and prefab files that no author writes but a disk or a mistake can
// hold: numbers no double holds, values nested far too deep, things far
// beyond the world, FIFOs and devices in place of files. Each is a content
// error with the file and the object path; none hangs or crashes the loader.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/engine/content_file.h"
#include "platform/engine/scene_files.h"
#include "tests/platform/engine/engine_test_support.h"

namespace rw::testing {
namespace {

// Gives depth opening brackets and as many closing ones, so nested(2) is "[[]]". That is valid
// JSON, which leaves the depth as its one fault.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One problem to a line, for failure messages and for searches that must not depend on the order
// of the problems.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class SceneFileFaultsTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    content_.scene("Good", R"([{"name": "Keep", "components": [{"type": "Probe"}]}])");
  }
  // Loads scene "Bad" (objects as given) and returns the error; the running scene stays.
  std::string loadBad(const std::string& objects) {
    content_.scene("Bad", objects);
    engine_.reset();
    boot();
    load("Good");
    std::string error;
    // A function that returns a value can use EXPECT but not ASSERT, whose failure returns
    // nothing. A failed check here is recorded and the test goes on.
    EXPECT_FALSE(engine_->loadSceneNow("Bad", &error));
    EXPECT_EQ(engine_->activeScene()->name(), "Good");
    return error;
  }
  // Builds the engine by hand, without boot(), so that the list scan() returns reaches the test.
  // The engine stays in engine_, and a test can go on to load a scene from it.
  std::vector<std::string> scanProblems() {
    engine_ = std::make_unique<Engine>(Engine::Config{content_.dir(), true});
    return engine_->scenes().scan();
  }
};

struct LoadFaultCase {
  const char* name;
  // An empty string does not mean that there is no prefab: the test then writes one nested 100000
  // deep. Only a case whose objects name "part" is meant to notice it.
  const char* prefab;   // prefabs/part.json, when not empty
  const char* objects;  // the "objects" of scene "Bad"
  std::vector<std::string> expected;
};

// 1e400 is above the largest double, about 1.8e308. The bound is on size, not sign, so a scale of
// -2e5 is reported as larger than 100000. In the last two cases each value is within the bound by
// itself and the parent makes it too large: 1000 * 500 = 500000 for the position, 1000 * 1000 =
// 1000000 for the scale. Indices count from 0, so children[1] is the 5 after A.
const LoadFaultCase kLoadFaults[] = {
    {"NumberNoDoubleHoldsInAPrefab", R"({"name": "Part", "components": [{"type": "Probe", "speed": 1e400}]})",
     R"([{"name": "Root", "prefab": "part"}])",
     {"scene: [Bad.json] /Root: prefab \"part\" [part.json]: cannot be read", "number overflow"}},
    {"PrefabNestedTooDeep", "", R"([{"name": "Root", "prefab": "part"}])",
     {"[Bad.json] /Root: prefab \"part\" [part.json]: nests values more than 64 deep"}},
    {"ChildThatIsNotAnObjectNamesItsParent", "", R"([{"name": "Root", "children": [{"name": "A"}, 5]}])",
     {"scene: [Bad.json] /Root: children[1] must be a JSON object, found an integer"}},
    {"GrandchildThatIsNotAnObjectNamesTheWholePath", "",
     R"([{"name": "Root", "children": [{"name": "Mid", "children": ["x"]}]}])",
     {"scene: [Bad.json] /Root/Mid: children[0] must be a JSON object, found a string"}},
    {"RootThatIsNotAnObject", "", R"([{"name": "Root"}, true])",
     {"scene: [Bad.json]: objects[1] must be a JSON object, found a boolean"}},
    {"FaultInsideAPrefabNamesTheInstanceAndThePrefabObject",
     R"({"name": "Part", "children": [{"name": "Hub", "children": [3]}]})",
     R"([{"name": "Root", "children": [{"name": "Wheel", "prefab": "part"}]}])",
     {"scene: [Bad.json] /Root/Wheel: in prefab \"part\": [prefabs/part.json] /Part/Hub: children[0] must be a JSON "
      "object, found an integer"}},
    {"PositionBeyondTheWorld", "", R"([{"name": "Root", "children": [{"name": "Far", "position": [0, 0, 6e5]}]}])",
     {"scene: [Bad.json] /Root/Far: \"position\"", "lies beyond 100000 m"}},
    {"ScaleBeyondTheWorld", "", R"([{"name": "Root", "scale": [1, 1e30, 1]}])",
     {"scene: [Bad.json] /Root: \"scale\"", "is larger than 100000"}},
    {"SingleScaleBeyondTheWorld", "", R"([{"name": "Root", "scale": -2e5}])",
     {"scene: [Bad.json] /Root: \"scale\"", "is larger than 100000"}},
    {"PositionThatAddsUpBeyondTheWorldThroughItsParent", "",
     R"([{"name": "Root", "scale": 1000, "children": [{"name": "Child", "position": [500, 0, 0]}]}])",
     {"scene: [Bad.json] /Root/Child: lies at [500000.000000, 0.000000, 0.000000] in the world, beyond 100000 m"}},
    {"ScaleThatAddsUpBeyondTheWorldThroughItsParent", "",
     R"([{"name": "Root", "scale": 1000, "children": [{"name": "Child", "scale": 1000}]}])",
     {"scene: [Bad.json] /Root/Child: is scaled [1000000.000000"}},
};

TEST_F(SceneFileFaultsTest, LoadFaultsAreContentErrorsWithFileAndObjectPath) {
  for (const LoadFaultCase& c : kLoadFaults) {
    SCOPED_TRACE(c.name);
    // part.json is written again for each case, so no case sees the prefab of the one before.
    content_.write("prefabs/part.json", *c.prefab ? std::string(c.prefab)
                                                  : R"({"name": "Part", "children": )" + nested(100000) + "}");
    const std::string error = loadBad(c.objects);
    for (const auto& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << "missing: " << e << "\nin: " << error;
  }
}

TEST_F(SceneFileFaultsTest, SceneAtTheWorldBoundStillLoads) {
  content_.scene("Edge", R"([{"name": "Ground", "position": [99999, -0.5, -99999], "scale": [10000, 1, 10000]}])");
  boot();
  std::string error;
  EXPECT_TRUE(engine_->loadSceneNow("Edge", &error)) << error;
}

TEST_F(SceneFileFaultsTest, NumberNoDoubleHoldsIsAScanProblemAndTheOtherScenesLoad) {
  content_.write("scenes/Huge.json", R"({"scene": "Huge", "objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
  auto problems = scanProblems();
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("scene: [Huge.json]: cannot be read"), std::string::npos) << problems[0];
  std::string error;
  EXPECT_TRUE(engine_->loadSceneNow("Good", &error)) << error;
}

TEST_F(SceneFileFaultsTest, SceneNestedDeeperThanTheStackIsAScanProblem) {
  // A reader that calls itself once per level would need a million stack frames here. The message
  // must come from the limit of 64, reached long before that.
  content_.write("scenes/Deep.json", R"({"scene": "Deep", "objects": )" + nested(1000000) + "}");
  auto problems = scanProblems();
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("scene: [Deep.json]: nests values more than 64 deep"), std::string::npos) << problems[0];
}

TEST_F(SceneFileFaultsTest, DeepestRealSceneNestingIsWithinTheLimit) {
  // Children of children: every level is an object and its "children" array.
  std::string objects = R"({"name": "Leaf"})";
  // Each pass adds two levels, the object and its array, so 30 passes around the leaf give 61. The
  // array of root objects makes 62 and the file's own object 63, just under the limit of 64. More
  // passes would turn this into a test of the fault.
  for (int i = 0; i < 30; ++i) objects = R"({"name": "L", "children": [)" + objects + "]}";
  content_.scene("Tall", "[" + objects + "]");
  boot();
  std::string error;
  EXPECT_TRUE(engine_->loadSceneNow("Tall", &error)) << error;
}

TEST_F(SceneFileFaultsTest, FifoAndDeviceUnderScenesAreRefusedWithoutHanging) {
  // Opening a FIFO to read waits for a writer, and none comes here, so a plain open would hang the
  // scan.
  ASSERT_EQ(::mkfifo((content_.dir() / "scenes" / "Pipe.json").c_str(), 0600), 0);
  // The link has to be judged by its target: /dev/zero never reaches an end of file, so reading it
  // whole would not finish.
  fs::create_symlink("/dev/zero", content_.dir() / "scenes" / "Zero.json");
  auto problems = scanProblems();
  ASSERT_EQ(problems.size(), 2u) << joined(problems);
  const std::string all = joined(problems);
  EXPECT_NE(all.find("scene: [Pipe.json]: cannot be opened: not a regular file"), std::string::npos) << all;
  EXPECT_NE(all.find("scene: [Zero.json]: cannot be opened: not a regular file"), std::string::npos) << all;
  std::string error;
  EXPECT_TRUE(engine_->loadSceneNow("Good", &error)) << error;
}

TEST_F(SceneFileFaultsTest, PrefabThatIsALinkToADeviceIsAContentError) {
  fs::create_symlink("/dev/zero", content_.dir() / "prefabs" / "zero.json");
  const std::string error = loadBad(R"([{"name": "Root", "prefab": "zero"}])");
  EXPECT_NE(error.find("[Bad.json] /Root: prefab \"zero\" [zero.json]: cannot be opened: not a regular file"),
            std::string::npos)
      << error;
}

TEST_F(SceneFileFaultsTest, FileLargerThanAnySceneIsRefusedUnread) {
  const fs::path big = content_.dir() / "scenes" / "Big.json";
  // resize_file needs a file that exists, hence the empty one first.
  content_.write("scenes/Big.json", "");
  // The limit is 67108864 bytes (64 MiB), so this is one byte too many. The zero bytes are not
  // JSON either, so a message about the size shows that the check came before any parse.
  fs::resize_file(big, kMaxTextContentBytes + 1);  // sparse: nothing is written
  auto problems = scanProblems();
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("scene: [Big.json]: is 67108865 bytes, more than the 67108864"), std::string::npos)
      << problems[0];
}

}  // namespace
}  // namespace rw::testing
