// Still scenery merged into batches looks as it does drawn renderer by
// renderer: colours, a glowing sphere, a mirrored crate, rows on a culled
// layer, in far fewer draw calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_host.h"
#include "app/window_host.h"
#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/scene/static_batches.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

std::string yardScene() {
  std::string objects = R"(
    { "name": "Eye", "position": [0, 14, -30], "rotation": [25, 0, 0],
      "components": [ { "type": "Camera", "farClip": 300 },
                      { "type": "DistanceCameraCulling", "layers": [ { "distance": 38, "layerIndex": 8 } ] } ] },
    { "name": "Glow", "position": [0, 3, 0], "components": [ { "type": "MeshRenderer", "mesh": "sphere", "emissive": 1,
      "color": [1, 0.8, 0.2, 1] } ] },
    { "name": "Mirrored", "position": [-4, 1, -8], "scale": [-2, 1, 1], "rotation": [0, 30, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "ramp", "color": [0.9, 0.9, 0.9, 1], "castShadow": true } ] },
    { "name": "Yard", "children": [)";
  const char* colours[] = {"[0.8, 0.25, 0.2, 1]", "[0.25, 0.7, 0.3, 1]", "[0.3, 0.35, 0.9, 1]", "[0.9, 0.85, 0.6, 1]"};
  for (int i = 0; i < 400; ++i) {
    const int x = i % 20, z = i / 20;
    objects += std::string(i ? "," : "") + R"({ "name": "Crate", "position": [)" + std::to_string(x * 3 - 30) +
               ", " + std::to_string(0.5 + (i % 3) * 0.25) + ", " + std::to_string(z * 3 - 10) +
               R"(], "rotation": [0, )" + std::to_string(i * 17 % 90) + R"(, 0], "layer": )" +
               std::to_string(z % 3 == 0 ? 8 : 0) + R"(, "components": [ { "type": "MeshRenderer", "mesh": ")" +
               (i % 5 == 0 ? "cylinder" : "box") + R"(", "color": )" + colours[i % 4] + " } ] }";
  }
  objects += "] }";
  return R"({ "scene": "Yard", "objects": [)" + objects + "] }";
}

TEST(BatchedPicture, LooksAsTheSceneDrawnRendererByRenderer) {
  testing::useOffscreenWindows();
  testing::TestContent content;
  content.addScene("yard.json", yardScene());
  HostOptions options = content.host();
  options.window = WindowOptions{{480, 270}, false, false, false};
  GameHost host(options);
  std::string error;
  ASSERT_TRUE(host.boot("Yard", &error)) << error;
  for (int i = 0; i < 3; ++i) host.frame();
  WindowHost& window = *host.window();
  render::SceneRenderer& scene = window.sceneRenderer();
  render::Image batched;
  for (int i = 0; i <= render::StaticBatches::kSettleFrames + 1; ++i) batched = window.capture();
  scene.setStaticBatching(false);
  const render::Image single = window.capture();
  // Counted without the sun's shadow map, into which every caster near the camera is drawn on its own either way.
  scene.setSunShadows(false);
  const int singleDraws = (window.capture(), scene.renderer().lastFrameStats().drawCalls);
  scene.setStaticBatching(true);
  for (int i = 0; i <= render::StaticBatches::kSettleFrames + 1; ++i) window.capture();
  const int batchedDraws = scene.renderer().lastFrameStats().drawCalls;
  scene.setSunShadows(true);

  EXPECT_LT(batchedDraws * 5, singleDraws) << batchedDraws << " draw calls batched, " << singleDraws << " one by one";
  ASSERT_EQ(batched.size, single.size);
  int differing = 0;
  for (int y = 0; y < single.size.y; ++y)
    for (int x = 0; x < single.size.x; ++x) {
      const glm::u8vec4 a = batched.at(x, y), b = single.at(x, y);
      differing += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)) > 24;
    }
  // Only rounding: the triangles are carried into the world on the CPU instead of in the shader.
  EXPECT_LT(differing, single.size.x * single.size.y / 500) << differing << " pixels differ";
}

}  // namespace
}  // namespace rw
