// The small view components: layer draw distances from a table, sprites
// fitted to the screen's aspect, curve-driven turning and light pulses,
// circling, taps only on an image's drawn pixels, and the event system check.

#include <cmath>
#include <functional>
#include <memory>

#include "game/behaviours/alpha_button_click_mask.h"
#include "game/behaviours/aspect_scale.h"
#include "game/behaviours/distance_camera_culling.h"
#include "game/behaviours/driver_eye_camera.h"
#include "game/behaviours/event_system_checker.h"
#include "game/behaviours/light_animation.h"
#include "game/behaviours/multires.h"
#include "game/behaviours/multiresolution_object.h"
#include "game/behaviours/rotate_around.h"
#include "game/behaviours/rotator.h"
#include "platform/scene/light.h"
#include "platform/ui/event_system.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

using ViewUtilities = PlayEngine;

// The smaller turn from `a` to `b`, in degrees.
float turnBetween(float a, float b) { return std::remainder(b - a, 360.0f); }

// ---------------------------------------------------------------- layer distances

TEST_F(ViewUtilities, LayerTablesGiveTheCameraOneDistancePerLayerAndTheLaterEntryWins) {
  struct Row {
    const char* name;
    std::vector<DistanceCullLayerData> layers;
    std::vector<std::pair<int, float>> expected;  // layer, distance; every other layer 0
  };
  // The two rows for layer 9 hold the same pair in both orders, giving 80 and then 50, so neither
  // "largest wins" nor "smallest wins" can pass for "last wins". Layers 0 and 31 are the ends of
  // the valid range, and -1 and 32 lie just outside it.
  const Row rows[] = {
      {"two entries for layer 9", {{50, 9}, {80, 9}}, {{9, 80}}},
      {"the same two the other way", {{80, 9}, {50, 9}}, {{9, 50}}},
      {"several layers", {{30, 2}, {320, 8}, {12.5f, 31}}, {{2, 30}, {8, 320}, {31, 12.5f}}},
      {"layers outside 0..31 are left out", {{40, -1}, {60, 32}, {70, 0}}, {{0, 70}}},
      {"an empty table", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject& o = engine().createObject(row.name);
    auto* camera = o.addComponent<Camera>();
    // Starting from a non-zero fill gives the empty table something to prove: its expected result
    // is all zeros, so a 5 left in any layer fails the comparison.
    camera->layerCullDistances.fill(5);  // whatever was there goes
    auto* culling = o.addComponent<DistanceCameraCulling>();
    // The table is set after the component is added, so it has to be read during the first frame
    // and not while the component is being added.
    culling->layers = row.layers;
    frames(1);
    // The empty braces zero the array, so a layer missing from the row's expected pairs is
    // compared against 0.
    std::array<float, Camera::kLayerCount> want{};
    for (auto [layer, distance] : row.expected) want[static_cast<size_t>(layer)] = distance;
    EXPECT_EQ(camera->layerCullDistances, want);
    // The test never sets this reference; the component has to find the camera on its own object.
    EXPECT_EQ(culling->camera.get(), camera);
    // Later changes of the table have no effect.
    culling->layers = {{999, 3}};
    frames(1);
    // No row uses layer 3, so the expected distance is 0 here and a second reading of the table
    // would show up as 999.
    EXPECT_EQ(camera->layerCullDistances[3], want[3]);
  }
  // All rows share one run log, so this line comes from the row that holds layer 32. The check
  // waits until after the loop because the log is not cleared between rows.
  EXPECT_TRUE(loggedContaining("layer 32 is not a render layer (0 to 31)"));
}

TEST_F(ViewUtilities, LayerTableWithoutACameraIsLoggedAndNothingElseHappens) {
  GameObject& o = engine().createObject("NoCamera");
  o.addComponent<DistanceCameraCulling>()->layers = {{50, 9}};
  frames(1);
  EXPECT_TRUE(logged("DistanceCameraCulling: /NoCamera has no Camera to give its layer distances to"));
  // The table is turned into per-layer distances even when there is no camera to receive them.
  EXPECT_EQ(o.getComponent<DistanceCameraCulling>()->distances[9], 50.0f);
}

// ---------------------------------------------------------------- aspect scaling

TEST_F(ViewUtilities, SpritesFitTheScreensAspectAgainstTheReferenceScreen) {
  struct Row {
    const char* name;
    bool objectVariant;  // MultiresolutionObject instead of Multires
    int w, h;
    float factor;
  };
  // The factor is the screen's width over height divided by that of 800 x 480, which is 1.6667.
  // For 1024 x 768 that is 1.3333 / 1.6667 = 0.8, and for 1920 x 1080 it is 1.7778 / 1.6667 =
  // 1.0667. A height of 0 has no aspect to divide by, so the factor stays 1.
  const Row rows[] = {
      {"800 x 480 keeps the scene's values", false, 800, 480, 1.0f},
      {"4:3 gives 0.8", false, 1024, 768, 0.8f},
      {"16:9 gives 1.0667", false, 1920, 1080, 1.0666667f},
      {"object variant at 800 x 480", true, 800, 480, 1.0f},
      {"object variant at 4:3", true, 1024, 768, 0.8f},
      {"a screen without a size changes nothing", false, 1280, 0, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The screen must have its size before the frame that runs the component, because the fit is
    // made once and a later change of size would not be picked up.
    engine().screen().width = row.w;
    engine().screen().height = row.h;
    // Portrait is set again for each row, so the LandscapeLeft expected below has to come from
    // this row's component. That includes the row whose screen has no height.
    engine().screen().orientation = Orientation::Portrait;
    GameObject& o = engine().createObject(row.name);
    o.transform().setLocalScale({2, 3, 4});
    o.transform().setLocalPosition({-5, 6, 7});
    if (row.objectVariant) o.addComponent<MultiresolutionObject>();
    else o.addComponent<Multires>();
    frames(1);
    // The x of the scale and the x of the position both take the factor, while y and z keep their
    // values exactly. At 4:3 the scale goes from 2 to 1.6 and the position from -5 to -4.
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2 * row.factor);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, -5 * row.factor);
    EXPECT_EQ(o.transform().localScale().y, 3);
    EXPECT_EQ(o.transform().localScale().z, 4);
    EXPECT_EQ(o.transform().localPosition().y, 6);
    EXPECT_EQ(o.transform().localPosition().z, 7);
    EXPECT_EQ(engine().screen().orientation, Orientation::LandscapeLeft);
    // If the factor were applied again, the 4:3 row would go from 1.6 to 1.28 in the next frame.
    frames(3);  // once only
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2 * row.factor);
    if (row.objectVariant) {
      // These fields hold the reference size and not the current screen: they read 800 and 480 in
      // the 1024 x 768 row too.
      EXPECT_EQ(o.getComponent<MultiresolutionObject>()->x, 800.0f);
      EXPECT_EQ(o.getComponent<MultiresolutionObject>()->y, 480.0f);
    }
  }
}

TEST_F(ViewUtilities, MultiScaleXMovesAnyObjectsXForTheScreenAsItIsNow) {
  GameObject& o = engine().createObject("Sign");
  o.transform().setLocalPosition({10, 1, 2});
  o.transform().setLocalScale({3, 3, 3});
  engine().screen().width = 1024;
  engine().screen().height = 768;
  // Called directly on an object without the component, this takes effect at once, with no frame
  // run. It moves the position's x from 10 to 10 * 0.8 = 8 and leaves the scale alone, unlike the
  // component, which changes both.
  MultiresolutionObject::MultiScaleX(o);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 8.0f);
  EXPECT_EQ(o.transform().localScale().x, 3.0f);
  // The size comes in as arguments here. The engine's screen is still 1024 x 768, and using it
  // would give 0.8.
  EXPECT_FLOAT_EQ(aspectScaled(1.0f, 800, 480), 1.0f);
}

// ---------------------------------------------------------------- turning and circling

TEST_F(ViewUtilities, RotatorStepsTheYawByTheCurveTimesSpeedEachFrameAndLevelsTheObject) {
  GameObject& o = engine().createObject("Turntable");
  // The pitch of 20 and roll of 15 are there to be removed by the first step; the yaw of 10 is
  // where the turning starts from.
  o.transform().setRotation(eulerDegrees(20, 10, 15));
  auto* rotator = o.addComponent<Rotator>();
  // Rising from 0 at t 0 to 1 at t 1, then held.
  rotator->curve.keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};
  rotator->speed = 3;
  frames(1);
  // After one frame the curve is read at t = 1/60, where it is worth 1/60. Times the speed of 3
  // that is a step of 0.05 degrees, so the yaw becomes 10.05. The step is not multiplied by the
  // frame time.
  float yaw = 10 + (1.0f / 60) * 3;
  EXPECT_NEAR(headingDegrees(o.transform().rotation()), yaw, 1e-3f);
  EXPECT_NEAR(pitchDegrees(o.transform().rotation()), 0.0f, 1e-4f);
  // The object's up axis matching the world's rules out a leftover roll, which the pitch check
  // alone would miss.
  EXPECT_NEAR(glm::dot(o.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
  // The expected yaw is summed frame by frame as the component does it. The rise adds 30.5 * 3 and
  // the held second 60 * 3, which brings it to about 281.5 degrees. That is past half a turn, so
  // the comparison goes through turnBetween and a heading given as -78.5 counts as equal.
  for (int i = 2; i <= 120; ++i) {
    frames(1);
    yaw += rotator->curve.Evaluate(static_cast<float>(i) / 60) * 3;
  }
  EXPECT_NEAR(turnBetween(headingDegrees(o.transform().rotation()), yaw), 0.0f, 0.05f);
  // Paused, the curve's time stands still but the step is per frame: it keeps turning.
  engine().clock().setTimeScale(0);
  // The curve has been holding 1 since t = 1, so one more frame is worth exactly the speed, 3
  // degrees.
  const float held = headingDegrees(o.transform().rotation());
  frames(1);
  EXPECT_NEAR(turnBetween(held, headingDegrees(o.transform().rotation())), 3.0f, 1e-3f);
}

// The fixed point is (0, -4.5, 0); about the vertical through it, any height circles the same.
TEST_F(ViewUtilities, RotateAroundCirclesTheLineThroughTheFixedPointAtItsSpeed) {
  GameObject& o = engine().createObject("Moon");
  o.transform().setPosition({10, 2, 0});
  // The speed is in degrees per second: 60 frames of 1/60 s turn it by 90, which carries the +x
  // side of the circle round to -z.
  o.addComponent<RotateAround>()->rotationSpeed = 90;
  frames(60);  // one second: a quarter turn
  const glm::vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);  // about the vertical: the height stays
  EXPECT_NEAR(p.z, -10.0f, 1e-3f);
  EXPECT_NEAR(headingDegrees(o.transform().rotation()), 90.0f, 0.01f);  // it turns as it goes
  // The step here is scaled by time, so a paused clock stops it completely, where the Rotator goes
  // on turning. The position is compared exactly because nothing may be added to it.
  engine().clock().setTimeScale(0);
  frames(10);
  EXPECT_EQ(o.transform().position(), p);
}

// ---------------------------------------------------------------- light pulses

class LightPulse : public PlayEngine {
 protected:
  // Puts a light and its animation on one object and keeps the light in light_, which
  // intensities() reads. Call it before intensities(), since light_ is null until then.
  LightAnimation& pulse(bool loop, bool disable) {
    GameObject& o = engine().createObject("Beacon");
    light_ = o.addComponent<Light>();
    auto* animation = o.addComponent<LightAnimation>();
    // Up from 0.5 to 4 over a quarter second.
    animation->lightIntenseCurve.keys = {{0, 0.5f, 0, 14}, {0.25f, 4, 14, 0}};
    // The curve gives 0.5 + 14 * i / 60 at frame i, so 2.3667 at frame 8 and 2.6 at frame 9. No
    // frame lands on 2.5, which lets the loop test recognise the default by an exact comparison.
    animation->m_DefaultIntensity = 2.5f;
    animation->m_LoopAnimation = loop;
    animation->disableOnAnimEnd = disable;
    return *animation;
  }
  // Entry i is the intensity after frame i + 1 of this call, so entry 0 already shows what the
  // first frame wrote.
  std::vector<float> intensities(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
      frames(1);
      out.push_back(light_->intensity);
    }
    return out;
  }
  Light* light_ = nullptr;
};

TEST_F(LightPulse, WithNeitherFlagTheLightHoldsTheLastValueForEver) {
  pulse(false, false);
  std::vector<float> seen = intensities(600);
  EXPECT_EQ(seen.front(), 0.5f);
  // Ends up as the index of the last value that differs from the one before it; from there on the
  // light is constant.
  size_t last = 0;  // the last frame the curve played
  for (size_t i = 1; i < seen.size(); ++i)
    if (seen[i] != seen[i - 1]) last = i;
  // A quarter second is 15 frames, so the curve reaches its end at index 15 when index 0 is t = 0.
  // One more frame is allowed for rounding in the summed time.
  EXPECT_LE(last, 16u);
  // One frame short of the end the curve is at 3.77, so a value above 3.9 shows that it was played
  // right to its last key.
  EXPECT_GT(seen[last], 3.9f);
  for (size_t i = last; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[last]);
  EXPECT_TRUE(light_->enabled());
}

TEST_F(LightPulse, LoopingJumpsToTheDefaultForOneFrameAtEachLoop) {
  pulse(true, false);
  // A loop takes the curve's 15 frames and little more, so 60 frames are enough for three returns
  // to the default.
  std::vector<float> seen = intensities(60);
  std::vector<size_t> defaults;
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i] == 2.5f) defaults.push_back(i);
  ASSERT_GE(defaults.size(), 3u);
  // Equal gaps between the first three defaults show that the loop's length does not drift.
  const size_t period = defaults[1] - defaults[0];
  EXPECT_EQ(defaults[2] - defaults[1], period);
  for (size_t d : defaults) {
    SCOPED_TRACE(d);
    // One frame only: the curve starts again from 0.5 the next frame.
    if (d + 1 < seen.size()) {
      // Guarded by the size check, because the run may end on a default frame that has no
      // successor.
      EXPECT_EQ(seen[d + 1], 0.5f);
    }
    // The frame before each default is the curve's end, so the default follows a complete pass and
    // never cuts one short.
    EXPECT_GT(seen[d - 1], 3.9f);
  }
}

TEST_F(LightPulse, DisableOnEndPutsTheLightOutAndLeavesItsObjectActive) {
  LightAnimation& animation = pulse(false, true);
  // Twenty frames outlast the curve's fifteen, so the end has been reached and acted on.
  intensities(20);
  EXPECT_FALSE(light_->enabled());
  EXPECT_FALSE(light_->shining());
  EXPECT_TRUE(animation.gameObject().activeSelf());
}

TEST_F(LightPulse, WithoutALightOrKeysItLogsOnceAndDoesNothing) {
  GameObject& o = engine().createObject("Bare");
  o.addComponent<LightAnimation>()->lightIntenseCurve.keys = {{0, 1, 0, 0}};
  frames(5);
  size_t lines = 0;
  // The comparison is made first and adds 1 for a match. Only the complete text counts, and five
  // frames may produce it just once.
  for (const auto& l : runLog().lines()) lines += l == "LightAnimation: /Bare: no Light on the object; nothing to animate";
  EXPECT_EQ(lines, 1u);
}

// ---------------------------------------------------------------- taps on the drawn shape

class ClickMask : public PlayEngine {
 protected:
  // A 100 x 100 button in the top-right corner, pivot there too, over a
  // full-screen button behind it.
  ClickMask() {
    GameObject& canvas = engine().createObject("Canvas");
    canvas.addComponent<Canvas>();
    behind_ = &engine().createObject("Behind", &canvas);
    // Stretched over the whole canvas, this button catches the taps that the mask turns down, so a
    // rejected tap shows as behind_ and not as no hit.
    behind_->addComponent<UiRect>()->stretch = true;
    behind_->addComponent<Button>();
    shape_ = &engine().createObject("Shape", &canvas);
    auto* rect = shape_->addComponent<UiRect>();
    rect->rect = {0, 0, 100, 100};
    rect->anchor = {1, 0};
    image_ = shape_->addComponent<Image>();
    shape_->addComponent<Button>();
  }
  // Puts the mask on the shape, first giving the image a texture if there is one. With null the
  // image keeps what the caller set. The frame lets the mask start before the first tap is tested.
  void mask(std::shared_ptr<const Texture2D> texture) {
    if (texture) image_->setTexture(std::move(texture));
    shape_->addComponent<AlphaButtonClickMask>();
    frames(1);
  }
  GameObject* tapped(glm::vec2 p) { return engine().service<UiSystem>().hitTest(p).object; }

  GameObject* behind_ = nullptr;
  GameObject* shape_ = nullptr;
  Image* image_ = nullptr;
};

// A 4 x 4 white texture with the same alpha in each pixel, so the spot that is tapped makes no
// difference.
std::shared_ptr<const Texture2D> flat(float alpha, bool readable = true) {
  return std::make_shared<Texture2D>("flat", glm::ivec2(4, 4), std::vector<glm::vec4>(16, glm::vec4(1, 1, 1, alpha)),
                                     readable);
}

TEST_F(ClickMask, ATapIsAHitOnlyWhereAlphaIsAboveOneTenth) {
  struct Row {
    float alpha;
    bool hit;
  };
  // The limit is exclusive: 0.1 itself lets the tap through to the button behind, and 0.100001 is
  // already a hit.
  const Row rows[] = {{0.1f, false}, {0.11f, true}, {0.0f, false}, {1.0f, true}, {0.100001f, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.alpha);
    image_->setTexture(flat(row.alpha));
    // The mask is added in the first row only. Later rows swap the texture under it, so it has to
    // look at the image's current texture when the tap comes.
    if (!shape_->getComponent<AlphaButtonClickMask>()) mask(nullptr);
    EXPECT_EQ(tapped({1230, 50}), row.hit ? shape_ : behind_);
  }
}

TEST_F(ClickMask, TheTapReadsThePixelUnderItWhenThePivotIsTheTopRightCorner) {
  // Left column opaque, the rest clear; rows from the bottom up.
  std::vector<glm::vec4> pixels(16, glm::vec4(1, 1, 1, 0));
  // Pixels are stored row by row, so y * 4 is column 0 of row y. Row 0 is the bottom one, which
  // makes 3 * 4 + 3 the top-right pixel.
  for (int y = 0; y < 4; ++y) pixels[static_cast<size_t>(y) * 4] = glm::vec4(1);
  pixels[3 * 4 + 3] = glm::vec4(1);  // and the top-right pixel
  mask(std::make_shared<Texture2D>("shape", glm::ivec2(4, 4), pixels, true));
  // The image covers x 1180..1280, y 0..100.
  EXPECT_EQ(tapped({1185, 50}), shape_);   // left column
  // Each pixel covers 25 x 25 units. This tap is 60 units from the left edge, which is column 2.
  // The next one is 95 units across and 5 from the top, so column 3 of row 3; the last is in the
  // same column but in row 0.
  EXPECT_EQ(tapped({1240, 50}), behind_);  // clear middle
  EXPECT_EQ(tapped({1275, 5}), shape_);    // the top-right pixel
  EXPECT_EQ(tapped({1275, 95}), behind_);  // the bottom-right one is clear
}

TEST_F(ClickMask, ASpriteRectPicksThePartOfTheTextureThatIsShown) {
  // 8 x 4: the left half clear, the right half opaque; the image shows the right half.
  std::vector<glm::vec4> pixels(32, glm::vec4(1, 1, 1, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) pixels[static_cast<size_t>(y * 8 + x)] = glm::vec4(1);
  // The tap at 1185 is 5 units into the image, so 0.2 of a pixel into the sprite and column 4 of
  // the texture, which is opaque. Measured over the full texture it would be column 0, which is
  // clear.
  image_->spriteRect = {4, 0, 4, 4};
  mask(std::make_shared<Texture2D>("atlas", glm::ivec2(8, 4), pixels, true));
  EXPECT_EQ(tapped({1185, 50}), shape_);
  // The same mask stays in place, so the sprite's rectangle has to be read at the tap. The column
  // is now 0 and the tap falls through.
  image_->spriteRect = {0, 0, 4, 4};
  EXPECT_EQ(tapped({1185, 50}), behind_);
}

TEST_F(ClickMask, WithoutAReadableTextureItSaysSoAndTheWholeImageTakesTaps) {
  struct Row {
    const char* name;
    std::shared_ptr<const Texture2D> texture;
    std::vector<std::string> lines;
  };
  // The unreadable texture has alpha 0 throughout. If its pixels were used, the tap would go to
  // the button behind, so a hit on the shape shows that the mask is not filtering.
  const Row rows[] = {
      {"no texture", nullptr, {AlphaButtonClickMask::kNeedsTexture}},
      {"not readable", flat(0, false),
       {"Texture 'flat' is not readable: its pixels are kept for drawing only", AlphaButtonClickMask::kNeedsTexture}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Moves the log's mark so that the lines copied below are this row's alone.
    runLog().clearMark();
    // The mask from the previous row is switched off, and mask() then adds a fresh one that
    // reports on this row's texture.
    if (auto* old = shape_->getComponent<AlphaButtonClickMask>()) old->setEnabled(false);
    image_->setTexture(row.texture);
    mask(nullptr);
    const auto& lines = runLog().lines();
    std::vector<std::string> written(lines.begin() + static_cast<long>(runLog().markIndex()), lines.end());
    // The whole list is compared, so an extra line or a different order fails as well.
    EXPECT_EQ(written, row.lines);
    EXPECT_EQ(tapped({1230, 50}), shape_);
  }
}

// ---------------------------------------------------------------- the event system

size_t eventSystems(Engine& e) {
  // Adds the result of the null check, which counts 1 for an object with an EventSystem and 0 for
  // the rest.
  size_t n = 0;
  e.forEachObject([&](GameObject& o) { n += o.getComponent<EventSystem>() != nullptr; });
  return n;
}

TEST_F(ViewUtilities, EventSystemCheckerMakesOneWhenTheSceneHasNone) {
  engine().createObject("Checker").addComponent<EventSystemChecker>();
  // No frame has run yet: the checker must make the event system while it is being added.
  ASSERT_EQ(eventSystems(engine()), 1u);
  GameObject* made = engine().findByPath("/EventSystem");
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->getComponent<StandaloneInputModule>(), nullptr);
  EXPECT_TRUE(made->getComponent<StandaloneInputModule>()->forceModuleActive);
  EXPECT_EQ(EventSystem::current(), made->getComponent<EventSystem>());
}

TEST_F(ViewUtilities, ASceneThatHasAnEventSystemGetsNoSecondOne) {
  // The existing system sits on an object with another name, so a lookup of "/EventSystem" would
  // expose one made by either checker.
  GameObject& own = engine().createObject("UiEvents");
  own.addComponent<EventSystem>();
  engine().createObject("Checker").addComponent<EventSystemChecker>();
  engine().createObject("Checker2").addComponent<EventSystemChecker>();
  EXPECT_EQ(eventSystems(engine()), 1u);
  EXPECT_EQ(engine().findByPath("/EventSystem"), nullptr);
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// ---------------------------------------------------------------- the dashboard camera

TEST_F(ViewUtilities, TheDriversEyeCameraTurnsWithWhicheverVehicleIsActive) {
  GameObject& first = engine().createObject("Car1");
  first.setTag("Player");
  GameObject& eye = engine().createObject("DriverEye", &first);
  eye.transform().setLocalPosition({0.4f, 1.2f, 0.3f});
  GameObject& second = engine().createObject("Car2");
  second.setTag("Player");
  // Both cars carry the Player tag, so being active is what decides which one the camera follows.
  second.setActive(false);
  GameObject& camera = engine().createObject("DashCamera");
  camera.addComponent<DriverEyeCamera>();

  // The car is moved after the camera component was added, so the pose has to be taken in the
  // frame and not at the start.
  first.transform().setPosition({10, 0, 5});
  first.transform().setRotation(eulerDegrees(0, 90, 0));
  frames(1);
  // The eye's offset turns with the car: at heading 90, (0.4, 1.2, 0.3) becomes (0.3, 1.2, -0.4),
  // which puts the camera at (10.3, 1.2, 4.6).
  EXPECT_NEAR(glm::distance(camera.transform().position(), eye.transform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(headingDegrees(camera.transform().rotation()), 90.0f, 1e-3f);
  first.transform().setRotation(eulerDegrees(0, 200, 0));
  frames(1);
  EXPECT_NEAR(headingDegrees(camera.transform().rotation()), 200.0f, 1e-3f);

  // The other vehicle, without an eye of its own: its own pose.
  first.setActive(false);
  // The switch is made by activity alone, with no call to the camera, so it has to look for the
  // active vehicle again by the next frame.
  second.setActive(true);
  second.transform().setPosition({-3, 1, 2});
  second.transform().setRotation(eulerDegrees(0, 45, 0));
  frames(1);
  EXPECT_NEAR(glm::distance(camera.transform().position(), glm::vec3(-3, 1, 2)), 0.0f, 1e-4f);
  EXPECT_NEAR(headingDegrees(camera.transform().rotation()), 45.0f, 1e-3f);

  second.setActive(false);
  const glm::vec3 kept = camera.transform().position();
  frames(1);
  EXPECT_EQ(camera.transform().position(), kept);  // nothing to follow: it stays
}

}  // namespace
}  // namespace rw::testing
