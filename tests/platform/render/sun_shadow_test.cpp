// The sun's shadow in the drawn picture: a crate on a floor under a high
// sun darkens the floor on the side away from the sun, near the camera;
// with the shadow map switched off only its blob shadow stays. And a floor
// with a surface picture keeps its mean colour.

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_host.h"
#include "app/window_host.h"
#include "game/progress/keys.h"
#include "platform/engine/store.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// Looking straight down on a grey floor; the sun stands high over +x, so the
// crate's shadow falls towards -x.
constexpr const char* kScene = R"({
  "scene": "Sun Test",
  "objects": [
    { "name": "Look", "components": [ { "type": "SceneLook", "sky": false, "ground": false,
      "sunDirection": [1, 1.2, 0], "sunColor": [1, 1, 1], "ambient": [0.3, 0.3, 0.3], "fogStart": 500, "fogEnd": 900 } ] },
    { "name": "Eye", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "depth": 1 } ] },
    { "name": "Floor", "scale": [40, 0.2, 40],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.6, 0.6, 1] } ] },
    { "name": "Textured", "position": [0, 0.15, 8], "scale": [30, 0.1, 3],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.6, 0.6, 1],
                        "texture": "textures/rock.png", "textureScale": [2, 2] } ] },
    { "name": "Crate", "position": [0, 1.6, 0], "scale": [2, 3, 2],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.8, 0.5, 0.3, 1] } ] }
  ]
})";

float brightness(const render::Image& image, glm::ivec2 at, int reach = 4) {
  float sum = 0;
  int n = 0;
  for (int y = at.y - reach; y <= at.y + reach; ++y)
    for (int x = at.x - reach; x <= at.x + reach; ++x) {
      const glm::u8vec4 p = image.at(x, y);
      sum += float(p.r) + float(p.g) + float(p.b);
      ++n;
    }
  return sum / float(n * 3);
}

class SunShadow : public ::testing::Test {
 protected:
  SunShadow() {
    testing::useOffscreenWindows();
    content_.addScene("sun_test.json", kScene);
    HostOptions options = content_.host();
    options.window = WindowOptions{{320, 180}, false, false, false};
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    if (!host_->boot("Sun Test", &error)) ADD_FAILURE() << error;
  }
  // Looking down with +z up the picture, world +x is the picture's left.
  glm::ivec2 pixelOf(glm::vec2 worldXz, glm::ivec2 size) const {
    const float metresPerPixel = 2.0f * 20.0f * std::tan(glm::radians(30.0f)) / float(size.y);
    return glm::ivec2(size.x / 2 - int(worldXz.x / metresPerPixel), size.y / 2 - int(worldXz.y / metresPerPixel));
  }
  testing::TestContent content_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(SunShadow, ACrateShadowsTheFloorAwayFromTheSunUnlessSwitchedOff) {
  host_->frame();
  const render::Image shadowed = host_->window()->capture();
  const float away = brightness(shadowed, pixelOf({-2.6f, 0}, shadowed.size));
  const float towards = brightness(shadowed, pixelOf({2.6f, 0}, shadowed.size));
  const float open = brightness(shadowed, pixelOf({-2.6f, -5}, shadowed.size));
  EXPECT_LT(away, open - 40) << away << " in the shadow vs " << open << " in the open";
  EXPECT_NEAR(towards, open, 12.0f);

  progress::set(progress::kSunShadows, 0);
  host_->frame();
  const render::Image blobOnly = host_->window()->capture();
  EXPECT_NEAR(brightness(blobOnly, pixelOf({-2.6f, 0}, blobOnly.size)), open, 12.0f);
}

TEST_F(SunShadow, ASurfacePictureKeepsTheColourAsItsMean) {
  host_->frame();
  const render::Image picture = host_->window()->capture();
  const float plain = brightness(picture, pixelOf({-8, -6}, picture.size), 10);
  const float textured = brightness(picture, pixelOf({-8, 8}, picture.size), 10);
  EXPECT_NEAR(textured, plain, 14.0f);
  // The picture shows: neighbouring texels differ.
  float spread = 0;
  for (int x = 0; x < 40; ++x) {
    const glm::ivec2 at = pixelOf({-12.0f + float(x) * 0.3f, 8}, picture.size);
    spread = std::max(spread, std::abs(brightness(picture, at, 0) - textured));
  }
  EXPECT_GT(spread, 8.0f);
}

}  // namespace
}  // namespace rw
