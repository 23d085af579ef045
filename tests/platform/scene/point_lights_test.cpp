// Which point lights a frame takes: those shining, nearest the camera's
// reach first, no more than the renderer holds.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/scene/light.h"
#include "platform/scene/point_lights.h"
#include "platform/scene/register_scene.h"

namespace rw {
namespace {

class PointLightsTest : public ::testing::Test {
 protected:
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
  std::vector<glm::vec3> gathered(bool night = false) {
    render::Environment env;
    env.night = night;
    render::gatherPointLights(*engine_, glm::vec3(0), env);
    std::vector<glm::vec3> at;
    for (int i = 0; i < env.pointLightCount; ++i) at.push_back(env.pointLights[size_t(i)].position);
    return at;
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(PointLightsTest, TakesOnlyShiningLightsNearestReachFirst) {
  lamp("Far", {50, 0, 0}, 5);
  lamp("Wide", {60, 0, 0}, 58);  // its reach comes within 2 m of the camera
  lamp("Near", {10, 0, 0}, 5);
  lamp("Off", {1, 0, 0}, 5).setEnabled(false);
  lamp("Dark", {2, 0, 0}, 5, 0);
  lamp("NoReach", {3, 0, 0}, 0);
  engine_->createObject("Hidden").setActive(false);
  Light& hidden = lamp("HiddenLamp", {1, 0, 0}, 5);
  hidden.gameObject().setParent(engine_->findByPath("/Hidden"));
  EXPECT_EQ(gathered(), (std::vector<glm::vec3>{{60, 0, 0}, {10, 0, 0}, {50, 0, 0}}));
}

TEST_F(PointLightsTest, KeepsNoMoreThanTheRendererHolds) {
  for (int i = 0; i < render::kMaxPointLights + 4; ++i) lamp("L" + std::to_string(i), {float(40 - i), 0, 0}, 1);
  const auto at = gathered();
  ASSERT_EQ(at.size(), size_t(render::kMaxPointLights));
  EXPECT_EQ(at.front(), glm::vec3(40 - (render::kMaxPointLights + 3), 0, 0));  // the nearest
}

TEST_F(PointLightsTest, LightsKeptForTheDarkShineOnlyAtNight) {
  lamp("Lamp", {10, 0, 0}, 5);
  lamp("Headlights", {5, 0, 0}, 5).nightOnly = true;
  EXPECT_EQ(gathered(false), (std::vector<glm::vec3>{{10, 0, 0}}));
  EXPECT_EQ(gathered(true), (std::vector<glm::vec3>{{5, 0, 0}, {10, 0, 0}}));
}

}  // namespace
}  // namespace rw
