// Which point lights a frame takes: those shining, nearest the camera's
// reach first, no more than the renderer holds.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/light.h"
#include "platform/scene/point_lights.h"
#include "platform/scene/register_scene.h"

namespace rw {
namespace {

class PointLightsTest : public ::testing::Test {
 protected:
  // The registry outlives the fixture, which is built anew for each test, so the scene's
  // components are registered only if an earlier test has not done so.
  PointLightsTest() {
    if (!registry().find("Light")) registerSceneComponents(registry());
    engine_ = std::make_unique<Engine>(Engine::Config{".", true});
  }
  Light& lamp(const std::string& name, glm::vec3 at, float range, float intensity = 1) {
    GameObject& o = engine_->createObject(name);
    o.transform().setPosition(at);
    auto* light = o.addComponent<Light>();
    light->range = range;
    light->intensity = intensity;
    return *light;
  }
  // Gathers as seen from the origin with the fog ending at 250. Only the first pointLightCount
  // entries are read, as the rest of the array is not part of the answer. A null view asks for no
  // culling by view.
  std::vector<glm::vec3> gathered(bool night = false, const render::Frustum* view = nullptr) {
    render::Environment env;
    env.night = night;
    env.fogEnd = 250.0f;
    render::gatherPointLights(*engine_, glm::vec3(0), env, view);
    std::vector<glm::vec3> at;
    for (int i = 0; i < env.pointLightCount; ++i) at.push_back(env.pointLights[size_t(i)].position);
    return at;
  }
  std::unique_ptr<Engine> engine_;
};

// Order goes by distance less range: Wide 60 - 58 = 2, Near 10 - 5 = 5, Far 50 - 5 = 45. The lamps
// that must be left out stand closer to the camera than these, so one let in by mistake would show
// in the list.
TEST_F(PointLightsTest, TakesOnlyShiningLightsNearestReachFirst) {
  lamp("Far", {50, 0, 0}, 5);
  lamp("Wide", {60, 0, 0}, 58);  // its reach comes within 2 m of the camera
  lamp("Near", {10, 0, 0}, 5);
  lamp("Off", {1, 0, 0}, 5).setEnabled(false);
  lamp("Dark", {2, 0, 0}, 5, 0);
  lamp("NoReach", {3, 0, 0}, 0);
  engine_->createObject("Hidden").setActive(false);
  Light& hidden = lamp("HiddenLamp", {1, 0, 0}, 5);
  // The lamp's own object stays active and only its parent is not, which must be enough to put the
  // light out.
  hidden.gameObject().setParent(engine_->findByPath("/Hidden"));
  EXPECT_EQ(gathered(), (std::vector<glm::vec3>{{60, 0, 0}, {10, 0, 0}, {50, 0, 0}}));
}

TEST_F(PointLightsTest, KeepsNoMoreThanTheRendererHolds) {
  // Lamps are made from the farthest to the nearest, so keeping simply the first ones found would
  // fail. The last made stands at 40 - (kMaxPointLights + 3).
  for (int i = 0; i < render::kMaxPointLights + 4; ++i) lamp("L" + std::to_string(i), {float(40 - i), 0, 0}, 1);
  const auto at = gathered();
  ASSERT_EQ(at.size(), size_t(render::kMaxPointLights));
  EXPECT_EQ(at.front(), glm::vec3(40 - (render::kMaxPointLights + 3), 0, 0));  // the nearest
}

TEST_F(PointLightsTest, LightsKeptForTheDarkShineOnlyAtNight) {
  lamp("Lamp", {10, 0, 0}, 5);
  lamp("Headlights", {5, 0, 0}, 5).nightOnly = true;
  EXPECT_EQ(gathered(false), (std::vector<glm::vec3>{{10, 0, 0}}));
  // At night the headlights come first: 5 - 5 = 0 against 10 - 5 = 5 for the lamp.
  EXPECT_EQ(gathered(true), (std::vector<glm::vec3>{{5, 0, 0}, {10, 0, 0}}));
}

// A camera at the origin looking down +z.
render::Frustum lookingAlongZ() {
  // The far plane at 1000 lies well past the fog's end at 250, so it is the fog that drops a light
  // at 300.
  const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  return render::Frustum(proj * glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
}

// A night road of lamps every 25 m, behind the camera and ahead of it: the
// frame used to take the eight nearest, half of them lighting road the camera
// had already passed, so the road ahead went dark after four lamps.
TEST_F(PointLightsTest, StreetLampsBehindTheCameraGiveWayToTheOnesAhead) {
  // Lamps stand from z = -200 to 300, on alternate sides of the road. An odd negative i leaves -1,
  // which counts as true, so the sides alternate behind the camera too. The lamp at -25 reaches
  // only to -5.
  for (int i = -8; i <= 12; ++i) lamp("Lamp" + std::to_string(i + 8), {float(i % 2 ? 9 : -9), 7, i * 25.0f}, 20);
  const render::Frustum view = lookingAlongZ();
  const auto at = gathered(false, &view);
  ASSERT_EQ(at.size(), size_t(render::kMaxPointLights));
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(at[i].z, -20.0f) << "a lamp whose pool lies wholly behind the camera";
    if (i > 0) {
      EXPECT_GE(at[i].z, at[i - 1].z) << "nearest first";
    }
  }
  EXPECT_EQ(at.front().z, 0.0f);
  // From 0 in steps of 25, the eighth lamp stands at 175, so the places go to eight lamps in a row
  // with no gap.
  EXPECT_EQ(at.back().z, 175.0f);
}

TEST_F(PointLightsTest, GivenTheViewLeavesOutLightsThatLightNothingInIt) {
  struct Case {
    const char* what;
    glm::vec3 at;
    float range;
    bool taken;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 30}, 5, true},
      {"behind, its reach short of the camera", {0, 0, -30}, 5, false},
      {"behind, its reach round the camera", {0, 0, -3}, 5, true},
      {"far out to the side", {200, 0, 10}, 5, false},
      {"past the fog's end", {0, 0, 300}, 20, false},
      {"its reach just into the fog's end", {0, 0, 265}, 20, true},
  };
  // Traced along z: behind, -30 + 5 stops at -25 but -3 + 5 reaches 2; at the fog, 300 - 20 = 280
  // is past 250 but 265 - 20 = 245 is not. To the side, the view is only about 10 wide each way at
  // z = 10, far short of 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Light& light = lamp("Lamp", c.at, c.range);
    const render::Frustum view = lookingAlongZ();
    EXPECT_EQ(gathered(false, &view).size(), c.taken ? 1u : 0u);
    EXPECT_EQ(gathered(false).size(), 1u) << "without a view every shining light counts";
    // Lamps pile up in the engine from case to case, so each is switched off again to leave the
    // next one shining alone.
    light.setEnabled(false);
  }
}

}  // namespace
}  // namespace rw
