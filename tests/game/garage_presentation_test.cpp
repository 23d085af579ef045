// The garage's presentation components on a bare engine: what they do to
// transforms, which scenarios cannot read. The list that enlarges its centred
// entry, the orbit camera with the UI's drag relay, and the two turning
// cameras.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "game/garage/lerp_camera.h"
#include "game/garage/mouse_orbit_script.h"
#include "game/garage/rotate_camera.h"
#include "game/garage/scroll_rect_snap.h"
#include "game/register_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

class Bench : public ::testing::Test {
 protected:
  Bench() {
    registerGameComponents();
    engine_ = std::make_unique<Engine>(Engine::Config{RIDGEWAY_CONTENT_DIR, true});
    engine_->provide<Log>(&log_);
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    canvas_ = &engine_->createObject("Canvas");
    canvas_->addComponent<Canvas>();
  }
  ~Bench() override { engine_.reset(); }

  // One frame of `seconds`: a 0.02 s frame runs exactly one fixed step.
  void frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine_->frame(seconds);
  }

  GameObject& uiObject(const char* name, glm::vec4 rect, GameObject* parent = nullptr) {
    GameObject& o = engine_->createObject(name, parent ? parent : canvas_);
    auto* r = o.addComponent<UiRect>();
    r->rect = rect;
    r->anchor = {0.5f, 0.5f};
    return o;
  }

  UiSystem ui_;
  Log log_;
  std::unique_ptr<Engine> engine_;
  GameObject* canvas_ = nullptr;
};

// ---------------------------------------------------------------- ScrollRectSnap

class ScrollRectSnapTest : public Bench {
 protected:
  // A list whose entries sit at the given distances d from the centre marker.
  ScrollRectSnap& list(const std::vector<float>& distances) {
    GameObject& holder = uiObject("List", {0, 0, 1280, 720});
    GameObject& centre = uiObject("Center", {0, 0, 10, 10}, &holder);
    auto* snap = holder.addComponent<ScrollRectSnap>();
    snap->center.object = centre.ref();
    snap->width = 3;
    snap->Height = 3;
    snap->speed = 10;
    for (float d : distances) {
      // d is the centre's x minus the entry's, in units of 100 pixels.
      GameObject& entry = uiObject("Entry", {-d * 100.0f, 0, 100, 100}, &holder);
      entry.addComponent<Button>();
      snap->btn.push_back({entry.ref()});
    }
    return *snap;
  }
  glm::vec3 scaleOf(const ScrollRectSnap& snap, size_t i) { return snap.btn[i]->transform().localScale(); }
};

TEST_F(ScrollRectSnapTest, EachDistanceFallsInItsZone) {
  // From scale 1 with a full size of 3 and speed 10, one 0.02 s step gives:
  // centred 1 + (3 - 1) x 0.2, neighbour 1 + (2.5 - 1) x 0.2, far 0.7 x 3 - 0.3.
  constexpr float kCentred = 1.4f, kNeighbour = 1.3f, kFar = 1.8f;
  const struct {
    float d;
    float scale;
  } rows[] = {
      {-0.5f, kCentred},  {0.0f, kCentred},    {1.49f, kCentred},   {1.5f, kFar},       {1.51f, kNeighbour},
      {2.49f, kNeighbour}, {2.5f, kFar},       {-0.51f, kNeighbour}, {-2.49f, kNeighbour}, {-2.5f, kFar},
      {-7.0f, kFar},       {9.0f, kFar},
  };
  std::vector<float> distances;
  for (const auto& r : rows) distances.push_back(r.d);
  ScrollRectSnap& snap = list(distances);
  frames(1, 0.02);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("d = " + std::to_string(rows[i].d));
    glm::vec3 s = scaleOf(snap, i);
    EXPECT_NEAR(s.x, rows[i].scale, 1e-5f);
    EXPECT_NEAR(s.y, rows[i].scale, 1e-5f);
    EXPECT_EQ(s.z, 0.0f);
  }
}

TEST_F(ScrollRectSnapTest, CentredAndNeighbourEaseWhileFarIsComputedAfresh) {
  ScrollRectSnap& snap = list({0.0f, 2.0f, 5.0f});
  frames(1, 0.02);
  frames(1, 0.02);
  // Two steps of easing by 0.2 towards 3 and 2.5; the far entry stays put.
  EXPECT_NEAR(scaleOf(snap, 0).x, 1.4f + (3.0f - 1.4f) * 0.2f, 1e-5f);
  EXPECT_NEAR(scaleOf(snap, 1).x, 1.3f + (2.5f - 1.3f) * 0.2f, 1e-5f);
  EXPECT_NEAR(scaleOf(snap, 2).x, 1.8f, 1e-5f);
}

TEST_F(ScrollRectSnapTest, ItsScalingShowsInTheLayout) {
  ScrollRectSnap& snap = list({5.0f});
  frames(1, 0.02);
  // The far entry shrinks to 1.8 x its 100 px about its own centre (-500 px from the middle).
  glm::vec4 r = ui_.rectOf(snap.btn[0]->gameObject());
  EXPECT_NEAR(r.z, 180.0f, 1e-3f);
  EXPECT_NEAR(r.x + r.z * 0.5f, 640.0f - 500.0f, 1e-3f);
}

TEST_F(ScrollRectSnapTest, AnEmptyListDoesNothing) {
  ScrollRectSnap& snap = list({});
  frames(3, 0.02);
  EXPECT_TRUE(snap.btn.empty());
}

// ---------------------------------------------------------------- MouseOrbitScript

class MouseOrbitTest : public Bench {
 protected:
  MouseOrbitScript& orbit(bool withRelay) {
    if (withRelay) {
      GameObject& area = engine_->createObject("DragArea", canvas_);
      area.addComponent<UiRect>()->stretch = true;
      area.addComponent<DragRelay>();
    }
    GameObject& target = engine_->createObject("Target");
    target.transform().setPosition({0, 1, 0});
    GameObject& cam = engine_->createObject("Camera");
    cam.transform().setRotation(eulerDegrees(10, 30, 0));
    auto* o = cam.addComponent<MouseOrbitScript>();
    o->target = target.ref();
    return *o;
  }
};

TEST_F(MouseOrbitTest, SettlesOnTheOrbitAroundItsTarget) {
  MouseOrbitScript& o = orbit(false);
  engine_->clock().setTimeScale(0.5);
  frames(1);
  EXPECT_EQ(engine_->clock().timeScale(), 1.0);
  EXPECT_NEAR(o.y, 10.0f, 1e-3f);
  // Keep the orbit still and let the camera ease onto it.
  o.isDrag = true;
  frames(120);
  glm::vec3 expected = eulerDegrees(o.y, o.x, 0) * glm::vec3(0, 0, -10) + glm::vec3(0, 1, 0);
  glm::vec3 at = o.transform().position();
  EXPECT_NEAR(glm::length(at - expected), 0.0f, 1e-3f);
  // It looks at the target.
  glm::vec3 toTarget = glm::normalize(glm::vec3(0, 1, 0) - at);
  EXPECT_NEAR(glm::dot(o.transform().forward(), toTarget), 1.0f, 1e-4f);
}

TEST_F(MouseOrbitTest, IdleTurnIsPerFrameNotPerSecond) {
  MouseOrbitScript& o = orbit(false);
  frames(1);
  o.x = 0;
  frames(60, 1.0 / 60.0);
  EXPECT_NEAR(o.x, 2.4f, 1e-4f);
  frames(60, 1.0 / 20.0);
  EXPECT_NEAR(o.x, 4.8f, 1e-4f);
}

TEST_F(MouseOrbitTest, DragsOnTheRelayTurnTheCamera) {
  MouseOrbitScript& o = orbit(true);
  frames(1);
  o.x = 0;
  o.y = 30;
  // Press on the drag area, then move: past the drag threshold the relay reports a drag.
  ui_.pointerDown({600, 300});
  log_.clearMark();
  engine_->input().addPointerDelta({1.0f, 0.5f});
  ui_.pointerMove({620, 300}, {20, 0});
  EXPECT_TRUE(o.isDrag);
  ASSERT_FALSE(log_.lines().empty());
  EXPECT_EQ(log_.lines().back(), "Drag");
  frames(1);
  // x grows by "Mouse X" x 250 x 0.02, y falls by "Mouse Y" x 120 x 0.02.
  EXPECT_NEAR(o.x, 5.0f, 1e-4f);
  EXPECT_NEAR(o.y, 30.0f - 1.2f, 1e-4f);
  // No movement this frame: the camera holds still while the finger is down.
  frames(1);
  EXPECT_NEAR(o.x, 5.0f, 1e-4f);
  ui_.pointerUp({620, 300});
  EXPECT_FALSE(o.isDrag);
  frames(1);
  EXPECT_NEAR(o.x, 5.04f, 1e-4f);
}

TEST_F(MouseOrbitTest, ADragPastTheLimitStopsAtIt) {
  MouseOrbitScript& o = orbit(true);
  frames(1);
  o.isDrag = true;
  engine_->input().addPointerDelta({0.0f, -100.0f});
  frames(1);
  EXPECT_EQ(o.y, 80.0f);
  engine_->input().addPointerDelta({0.0f, 100.0f});
  frames(1);
  EXPECT_EQ(o.y, -20.0f);
}

TEST_F(MouseOrbitTest, WithoutARelayItOnlyTurnsByItself) {
  MouseOrbitScript& o = orbit(false);
  frames(1);
  float x = o.x;
  ui_.pointerDown({600, 300});
  ui_.pointerMove({650, 300}, {50, 0});
  ui_.pointerUp({650, 300});
  frames(1);
  EXPECT_FALSE(o.isDrag);
  EXPECT_NEAR(o.x, x + 0.04f, 1e-4f);
}

TEST_F(MouseOrbitTest, ARelayOutlivingTheCameraCallsNoOne) {
  MouseOrbitScript& o = orbit(true);
  frames(1);
  engine_->destroy(o.gameObject());
  frames(1);
  ui_.pointerDown({600, 300});
  ui_.pointerMove({650, 300}, {50, 0});
  ui_.pointerUp({650, 300});
  SUCCEED();
}

TEST(ClampAngle, FoldsOnceThenClamps) {
  const struct {
    float angle, expected;
  } rows[] = {{-370, -10}, {-20, -20}, {-21, -20}, {95, 80}, {400, 40}, {800, 80}, {-800, -20}, {45, 45}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.angle);
    EXPECT_FLOAT_EQ(MouseOrbitScript::ClampAngle(r.angle, -20, 80), r.expected);
  }
}

// ---------------------------------------------------------------- rotatecamera and lerpcamera

TEST_F(Bench, RotateCameraCirclesItsPointFacingIt) {
  GameObject& target = engine_->createObject("Target");
  target.transform().setPosition({0, 1, 0});
  GameObject& cam = engine_->createObject("Camera");
  cam.transform().setPosition({0, 3, -6});
  auto* spin = cam.addComponent<rotatecamera>();
  spin->target = target.ref();
  frames(1, 0.0);  // Start only: it turns to look at the point.
  glm::vec3 toPoint = glm::normalize(glm::vec3(0, 1, 0) - cam.transform().position());
  EXPECT_NEAR(glm::dot(cam.transform().forward(), toPoint), 1.0f, 1e-5f);
  float heading = headingDegrees(cam.transform().rotation());
  // The target moving later does not move the point.
  target.transform().setPosition({10, 1, 0});
  frames(60);
  // 20 x speedMod 2 = 40 degrees in a second, at the same distance.
  float turned = std::fmod(headingDegrees(cam.transform().rotation()) - heading + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 40.0f, 1e-2f);
  glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 6.0f, 1e-3f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
  toPoint = glm::normalize(glm::vec3(0, 1, 0) - p);
  EXPECT_NEAR(glm::dot(cam.transform().forward(), toPoint), 1.0f, 1e-4f);
}

TEST_F(Bench, LerpCameraFollowsTheGameClock) {
  GameObject& from = engine_->createObject("From");
  GameObject& to = engine_->createObject("To");
  to.transform().setRotation(eulerDegrees(0, 90, 0));
  GameObject& o = engine_->createObject("Turned");
  auto* lerp = o.addComponent<lerpcamera>();
  lerp->from = from.ref();
  lerp->to = to.ref();
  frames(300);  // 5 s of game time: half way.
  EXPECT_NEAR(headingDegrees(o.transform().rotation()), 45.0f, 0.5f);
  // Paused, the blend stands still.
  engine_->clock().setTimeScale(0);
  frames(60);
  EXPECT_NEAR(headingDegrees(o.transform().rotation()), 45.0f, 0.5f);
  engine_->clock().setTimeScale(1);
  frames(301);
  EXPECT_NEAR(headingDegrees(o.transform().rotation()), 90.0f, 1e-3f);
}

TEST_F(Bench, LerpCameraCreatedLateShowsTheEndFromItsFirstFrame) {
  frames(660);  // 11 s of game time before it exists
  GameObject& from = engine_->createObject("From");
  GameObject& to = engine_->createObject("To");
  to.transform().setRotation(eulerDegrees(20, 90, 0));
  GameObject& o = engine_->createObject("Turned");
  auto* lerp = o.addComponent<lerpcamera>();
  lerp->from = from.ref();
  lerp->to = to.ref();
  frames(1);
  glm::quat a = o.transform().rotation();
  glm::quat b = to.transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace rw
