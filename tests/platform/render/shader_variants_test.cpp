// The scene's programs come in variants, one per set of features a frame or
// a draw uses (surface picture, faceted, sun shadow, clouds, stars, and how
// many point lights). Every variant must build, and the lights must reach
// the picture whatever variant draws them: one lamp or eight, a lamp in view
// or one just out of it that still lights the edge of the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_host.h"
#include "app/window_host.h"
#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/scene/light.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A dusk scene looking straight down from 20 m on a grey floor, with the
// lamps given (name, x, range) 1 m over the floor along its middle.
struct Lamp {
  std::string name;
  float x;
  float range;
};

std::string lampScene(const std::vector<Lamp>& lamps) {
  std::string scene = R"({
  "scene": "Lamps",
  "objects": [
    { "name": "Look", "components": [ { "type": "SceneLook", "sky": false, "ground": false,
      "sunColor": [0.05, 0.05, 0.05], "ambient": [0.08, 0.08, 0.1], "fogStart": 500, "fogEnd": 900 } ] },
    { "name": "Eye", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "depth": 1 } ] },
    { "name": "Floor", "scale": [80, 0.2, 40],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.6, 0.6, 1] } ] })";
  for (const Lamp& lamp : lamps)
    scene += R"(,
    { "name": ")" + lamp.name + R"(", "position": [)" + std::to_string(lamp.x) + R"(, 1.1, 0],
      "components": [ { "type": "Light", "color": [1, 0.8, 0.5, 1], "range": )" + std::to_string(lamp.range) +
             R"(, "intensity": 3 } ] })";
  return scene + "\n  ]\n}";
}

float brightness(const render::Image& image, glm::ivec2 at) {
  float sum = 0;
  int n = 0;
  for (int y = at.y - 2; y <= at.y + 2; ++y)
    for (int x = at.x - 2; x <= at.x + 2; ++x) {
      const glm::u8vec4 p = image.at(x, y);
      sum += float(p.r) + float(p.g) + float(p.b);
      ++n;
    }
  return sum / float(n * 3);
}

class LampPicture {
 public:
  explicit LampPicture(const std::vector<Lamp>& lamps) {
    testing::useOffscreenWindows();
    content_.addScene("lamps.json", lampScene(lamps));
    HostOptions options = content_.host();
    options.window = WindowOptions{{320, 180}, false, false, false};
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    booted_ = host_->boot("Lamps", &error);
    if (!booted_) ADD_FAILURE() << error;
  }
  bool booted() const { return booted_; }
  GameHost& host() { return *host_; }
  render::Image draw() {
    host_->frame();
    return host_->window()->capture();
  }
  // Looking down with +z up the picture, world +x is the picture's left.
  static glm::ivec2 pixelOf(glm::vec2 worldXz, glm::ivec2 size) {
    const float metresPerPixel = 2.0f * 20.0f * std::tan(glm::radians(30.0f)) / float(size.y);
    return glm::ivec2(size.x / 2 - int(worldXz.x / metresPerPixel), size.y / 2 - int(worldXz.y / metresPerPixel));
  }
  void putOut(const std::string& name) { host_->engine().findByPath("/" + name)->getComponent<Light>()->setEnabled(false); }

 private:
  testing::TestContent content_;
  std::unique_ptr<GameHost> host_;
  bool booted_ = false;
};

TEST(ShaderVariants, EveryVariantBuilds) {
  LampPicture picture({});
  ASSERT_TRUE(picture.booted());
  std::string error;
  EXPECT_TRUE(picture.host().window()->sceneRenderer().buildAllShaderVariants(&error)) << error;
}

// 1, 3, 5 and 8 lamps fall in programs adding up 2, 4, 8 and 8 lights: each
// lamp lights the floor under it, the slots left over light nothing.
TEST(ShaderVariants, EveryLampLightsItsSpotHoweverManyThereAre) {
  for (int count : {1, 3, 5, 8}) {
    SCOPED_TRACE(std::to_string(count) + " lamps");
    std::vector<Lamp> lamps;
    for (int i = 0; i < count; ++i) lamps.push_back({"Lamp" + std::to_string(i), -14.0f + 4.0f * float(i), 1.8f});
    LampPicture picture(lamps);
    ASSERT_TRUE(picture.booted());
    const render::Image image = picture.draw();
    const float unlit = brightness(image, LampPicture::pixelOf({0, 8}, image.size));
    for (const Lamp& lamp : lamps)
      EXPECT_GT(brightness(image, LampPicture::pixelOf({lamp.x, 0}, image.size)), unlit + 40) << lamp.name;
    // Between two lamps, out of both ranges, the floor stays dark.
    if (count > 1) {
      EXPECT_NEAR(brightness(image, LampPicture::pixelOf({-12, 0}, image.size)), unlit, 3.0f);
    }
  }
}

// A lamp whose light is dropped for lying out of view must be one whose
// reach lies out of view too: one just past the left edge still lights it.
TEST(ShaderVariants, ALampJustOutOfViewStillLightsTheEdgeOfThePicture) {
  // The picture reaches about 20.5 m either side; this lamp stands 2.5 m beyond it.
  LampPicture picture({{"Edge", 23.0f, 5.0f}, {"FarOff", 60.0f, 5.0f}});
  ASSERT_TRUE(picture.booted());
  const render::Image lit = picture.draw();
  const glm::ivec2 edge = LampPicture::pixelOf({19.5f, 0}, lit.size);
  ASSERT_GE(edge.x, 2);
  picture.putOut("Edge");
  const render::Image dark = picture.draw();
  EXPECT_GT(brightness(lit, edge), brightness(dark, edge) + 15);
  // The lamp far out of view lights nothing either way.
  picture.putOut("FarOff");
  const render::Image none = picture.draw();
  EXPECT_EQ(dark.rgba, none.rgba);
}

}  // namespace
}  // namespace rw
