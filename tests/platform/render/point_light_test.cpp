// Point lights in the drawn picture: a lamp brightens the floor around it,
// and only within its range; put out, it lights nothing.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "app/window_host.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "platform/scene/light.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A dusk scene looking straight down on a grey floor, a warm lamp 1 m over
// its left part. No sky or ground of its own, little sun.
constexpr const char* kScene = R"({
  "scene": "Lamp Test",
  "objects": [
    { "name": "Look", "components": [ { "type": "SceneLook", "sky": false, "ground": false,
      "sunColor": [0.05, 0.05, 0.05], "ambient": [0.08, 0.08, 0.1], "fogStart": 500, "fogEnd": 900 } ] },
    { "name": "Eye", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "depth": 1 } ] },
    { "name": "Floor", "scale": [40, 0.2, 40],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.6, 0.6, 1] } ] },
    { "name": "Lamp", "position": [6, 1.1, 0],
      "components": [ { "type": "Light", "color": [1, 0.8, 0.5, 1], "range": 5, "intensity": 3 } ] }
  ]
})";

// The mean brightness of a small square around a pixel.
float brightness(const render::Image& image, glm::ivec2 at) {
  float sum = 0;
  int n = 0;
  for (int y = at.y - 4; y <= at.y + 4; ++y)
    for (int x = at.x - 4; x <= at.x + 4; ++x) {
      const glm::u8vec4 p = image.at(x, y);
      sum += float(p.r) + float(p.g) + float(p.b);
      ++n;
    }
  return sum / float(n * 3);
}

TEST(PointLights, ALampBrightensTheFloorWithinItsRangeAndNothingOnceItIsOut) {
  testing::useOffscreenWindows();
  testing::TestContent content;
  content.addScene("lamp_test.json", kScene);
  HostOptions options = content.host();
  options.window = WindowOptions{{320, 180}, false, false, false};
  GameHost host(options);
  std::string error;
  ASSERT_TRUE(host.boot("Lamp Test", &error)) << error;
  host.frame();
  const render::Image lit = host.window()->capture();
  // Looking down with +z up the picture, world +x is the picture's left.
  auto pixelOf = [&](glm::vec2 worldXz) {
    const float metresPerPixel = 2.0f * 20.0f * std::tan(glm::radians(30.0f)) / float(lit.size.y);
    return glm::ivec2(lit.size.x / 2 - int(worldXz.x / metresPerPixel), lit.size.y / 2 - int(worldXz.y / metresPerPixel));
  };
  const float underLamp = brightness(lit, pixelOf({6, 0}));
  const float farSide = brightness(lit, pixelOf({-6, 0}));
  const float pastRange = brightness(lit, pixelOf({6, 6}));
  EXPECT_GT(underLamp, farSide + 60) << underLamp << " vs " << farSide;
  EXPECT_NEAR(pastRange, farSide, 3.0f);
  const glm::u8vec4 warm = lit.at(pixelOf({6, 0}).x, pixelOf({6, 0}).y);
  EXPECT_GT(warm.r, warm.b + 20);  // the lamp's colour

  host.engine().findByPath("/Lamp")->getComponent<Light>()->setEnabled(false);
  host.frame();
  const render::Image dark = host.window()->capture();
  EXPECT_NEAR(brightness(dark, pixelOf({6, 0})), farSide, 3.0f);
}

}  // namespace
}  // namespace rw
