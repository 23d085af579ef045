// The game's window drawn off screen: what a broken renderer or UI painter
// would get wrong shows in the picture.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/window_host.h"
#include "platform/engine/log.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A camera 10 m behind a red box it looks straight at, a road, a ball with a
// shadow, a burst, and a HUD panel whose label is "HUD".
constexpr const char* kScene = R"({
  "scene": "Render Test",
  "objects": [
    { "name": "Eye", "position": [0, 3, -10], "rotation": [10, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "depth": 1 } ] },
    { "name": "Overhead", "position": [0, 60, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "depth": 0 } ] },
    { "name": "Road", "position": [0, 0.05, 30], "scale": [8, 0.1, 90],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.25, 0.26, 0.28, 1] } ] },
    { "name": "Target", "position": [0, 1.24, 0], "scale": [2, 2, 2],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.9, 0.08, 0.06, 1] } ] },
    { "name": "Ball", "position": [3, 0.6, 4],
      "components": [ { "type": "MeshRenderer", "mesh": "sphere", "color": [0.2, 0.5, 1, 1], "castShadow": true } ] },
    { "name": "Sparks", "position": [-3, 1, 4],
      "components": [ { "type": "ParticleBurst", "count": 60, "color": [1, 0.9, 0.2, 1], "lifetime": 5 } ] },
    { "name": "Hud",
      "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
      "children": [
        { "name": "Panel",
          "components": [ { "type": "UiRect", "rect": [40, 40, 420, 120] },
                          { "type": "Panel", "style": "hud", "color": [0.05, 0.05, 0.08, 1], "rounding": 10 } ],
          "children": [
            { "name": "Tag",
              "components": [ { "type": "UiRect", "rect": [20, 20, 200, 80] },
                              { "type": "Label", "text": "HUD", "fontSize": 56, "align": "left" } ] }
          ] }
      ] }
  ]
})";

// Pixels whose every channel is above `level` inside a logical rectangle.
int brightPixels(const render::Image& image, glm::vec4 logical, int level = 200) {
  // Rectangles are x, y, width, height in a layout 1280 wide. The width's ratio serves both axes,
  // which holds for the 16:9 sizes tested here: at 960 x 540 the scale is 0.75, so {60, 60, 200,
  // 80} covers x 45 to 195 and y 45 to 105.
  const float scale = float(image.size.x) / 1280.0f;
  int count = 0;
  for (int y = int(logical.y * scale); y < int((logical.y + logical.w) * scale); ++y) {
    for (int x = int(logical.x * scale); x < int((logical.x + logical.z) * scale); ++x) {
      const glm::u8vec4 p = image.at(x, y);
      // The whole condition adds 0 or 1; a channel exactly at the level does not count.
      count += p.r > level && p.g > level && p.b > level;
    }
  }
  return count;
}

// The parameter is the window size asked for. Off-screen mode is switched on in SetUp, before the
// test body makes its host.
class WindowScreenshot : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override { testing::useOffscreenWindows(); }
};

TEST_P(WindowScreenshot, ShowsTheSceneFromTheDeepestCameraAndTheLabelWhereTheLayoutPutsIt) {
  testing::TestContent content;
  content.addScene("render_test.json", kScene);
  HostOptions options = content.host();
  options.window = WindowOptions{GetParam(), false, false, false};
  GameHost host(options);
  std::string error;
  ASSERT_TRUE(host.boot("Render Test", &error)) << error;
  for (int i = 0; i < 10; ++i) host.frame();
  const render::Image image = host.window()->capture();
  // Compared with the drawable size, not with GetParam(), since a high-density display can give a
  // window more pixels than its nominal size.
  ASSERT_EQ(image.size, host.window()->window().drawableSize());
  const std::string where = " (window " + std::to_string(image.size.x) + "x" + std::to_string(image.size.y) + ")";

  // Not one colour: sky, road, ground, the box and the UI all differ.
  std::set<uint32_t> colours;
  // Four bytes a pixel, so this samples every 97th pixel, about 9500 of them at 1280 x 720. As 97
  // does not divide either width, the sampled columns shift from row to row instead of forming
  // stripes.
  for (size_t i = 0; i < image.rgba.size(); i += 4 * 97)
    colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u) << where;

  // The eye camera (depth 1, not the overhead one) looks straight at the red box.
  const glm::u8vec4 centre = image.at(image.size.x / 2, image.size.y / 2);
  // From height 3, tilted 10 degrees down, the view drops 10 * tan(10°), about 1.76 m, over the 10
  // m to the box and so aims at its centre at height 1.24. Moving the eye or the box alone breaks
  // this.
  EXPECT_GT(centre.r, 150) << where;
  EXPECT_LT(centre.g, 90) << where;
  EXPECT_LT(centre.b, 90) << where;
  // Sky above: blue leads.
  const glm::u8vec4 sky = image.at(image.size.x / 2, 4);
  // Row 4 is near the top of the picture. Half the 60 degree field of view less the 10 degree tilt
  // puts the top edge about 20 degrees above the horizon, clear of the road and the box.
  EXPECT_GT(sky.b, sky.r) << where;

  // The label's white text inside its laid-out rectangle, and none beside it on its panel.
  EXPECT_GT(brightPixels(image, {60, 60, 200, 80}), 400 * image.size.x / 1280) << where;
  // This strip runs from x 300 to 440, past the label's end at 260 but within the panel's at 460,
  // so it should hold only the panel's near-black colour. Text drawn too wide or in the wrong
  // place would show here.
  EXPECT_EQ(brightPixels(image, {300, 60, 140, 80}), 0) << where;
}

// Two sizes of one shape: the second shows that the layout scales with the window.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowScreenshot, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(960, 540)));

TEST(WindowAudio, NoSoundDeviceRunsSilentAndSaysSo) {
  testing::useOffscreenWindows();
  // Set before the host boots, because SDL reads this variable when its audio starts. A driver
  // name SDL does not know makes opening the sound fail on any machine.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testing::TestContent content;
  content.addScene("render_test.json", kScene);
  HostOptions options = content.host();
  options.window = WindowOptions{{320, 180}, false, true, false};
  GameHost host(options);
  std::string error;
  // Boot has to succeed even so: a missing sound device must not stop the game.
  ASSERT_TRUE(host.boot("Render Test", &error)) << error;
  host.frame();
  EXPECT_FALSE(host.window()->audible());
  bool said = false;
  // Only the start of the line is matched, so the log may add details after it.
  for (const auto& line : runLog().lines()) said |= line.starts_with("audio: no sound device, the game runs silent");
  EXPECT_TRUE(said);
  // The environment is shared by the whole process, so later tests would otherwise inherit the
  // unknown driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(WindowScreenshotStep, WritesThePngTheScenarioNames) {
  testing::useOffscreenWindows();
  testing::TestContent content;
  content.addScene("render_test.json", kScene);
  HostOptions options = content.host();
  options.window = WindowOptions{{640, 360}, false, false, false};
  options.screenshotDir = content.dir() / "shots";
  std::ostringstream out;
  scenario::Runner runner(options, out);
  // The first name has no extension and must come out as first.png; the second asks for a format
  // that is refused.
  const int failed = runner.run(scenario::parseScript("start \"Render Test\"\nframes 2\nscreenshot first\n"
                                                      "screenshot picture.jpg\n"));
  EXPECT_EQ(failed, 1) << out.str();  // only the .jpg is refused
  EXPECT_TRUE(std::filesystem::exists(content.dir() / "shots" / "first.png")) << out.str();
  // The reason for the refusal must reach the runner's output, not just the count of failures.
  EXPECT_NE(out.str().find("screenshots are PNG files"), std::string::npos) << out.str();
}

TEST(WindowScreenshotStep, PassesWithoutAPictureWhenHeadless) {
  testing::TestContent content;
  content.addScene("render_test.json", kScene);
  HostOptions options = content.host();
  // No window options are set here, which makes the run headless, yet a picture folder is still
  // named.
  options.screenshotDir = content.dir() / "shots";
  std::ostringstream out;
  scenario::Runner runner(options, out);
  // The script itself checks the log line with the full path of the picture, so a result of 0
  // means both that the screenshot step passed and that the message was logged.
  EXPECT_EQ(runner.run(scenario::parseScript("start \"Render Test\"\nscreenshot first.png\n"
                                             "expect log \"screenshot: headless run, no picture for " +
                                             (content.dir() / "shots" / "first.png").string() + "\"\n")),
            0)
      << out.str();
  // Not even the empty folder may be left behind.
  EXPECT_FALSE(std::filesystem::exists(content.dir() / "shots"));
}

}  // namespace
}  // namespace rw
