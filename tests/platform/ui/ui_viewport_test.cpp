// Where the 1280 x 720 logical screen lands in windows of any size, and that a
// point maps back to the element the headless hit test finds there.

#include <gtest/gtest.h>

#include "platform/render/ui_draw.h"
#include "platform/render/ui_sprites.h"

namespace rw::ui {
namespace {

TEST(UiViewport, FitsTheLogicalScreenUniformlyAndCentresIt) {
  struct Case {
    glm::ivec2 window;
    float scale;
    glm::vec2 offset;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f, {0, 0}},     {{1920, 1080}, 1.5f, {0, 0}}, {{640, 360}, 0.5f, {0, 0}},
      {{1600, 720}, 1.0f, {160, 0}},   // wider: bars left and right
      {{1280, 1024}, 1.0f, {0, 152}},  // taller: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    const UiViewport v = UiViewport::fit(c.window, {1280, 720});
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_FLOAT_EQ(v.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(v.offset.y, c.offset.y);
    // Round trip: a logical point and its window pixel are the same place.
    const glm::vec2 logical{200, 350};
    const glm::vec2 back = v.toLogical(v.toWindow(logical));
    EXPECT_NEAR(back.x, logical.x, 1e-3f);
    EXPECT_NEAR(back.y, logical.y, 1e-3f);
    // The visible area covers the whole window, so backdrops can fill it.
    const glm::vec4 visible = v.visibleLogicalRect();
    EXPECT_NEAR(visible.z * v.scale, float(c.window.x), 1e-2f);
    EXPECT_NEAR(visible.w * v.scale, float(c.window.y), 1e-2f);
  }
}

TEST(UiSprites, KnowsThePicturesTheContentNames) {
  for (const char* name : {"lock", "coin", "arrow", "star", "car", "pause", "gear", "trophy"}) EXPECT_TRUE(isSprite(name)) << name;
  for (const char* name : {"", "Lock", "coins", "arrow "}) EXPECT_FALSE(isSprite(name)) << name;
}

}  // namespace
}  // namespace rw::ui
