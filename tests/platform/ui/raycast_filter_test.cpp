// Taps and the scene's event system: an element's raycast filter can send a
// tap on to what lies behind it, local points are measured from the pivot,
// and the event system's drag threshold decides when a press becomes a drag.

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/raycast_filter.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

// Takes taps only on the left half of its element.
class LeftHalfOnly : public Component, public UiRaycastFilter {
 public:
  bool IsRaycastLocationValid(glm::vec2 sp, const Camera*) const override {
    glm::vec4 r = Engine::current().service<UiSystem>().rectOf(gameObject());
    return sp.x < r.x + r.z / 2;
  }
};

class RaycastFilterTest : public ::testing::Test {
 protected:
  RaycastFilterTest() {
    if (!registry().find("LeftHalfOnly")) registry().add<LeftHalfOnly>("LeftHalfOnly");
    engine_ = std::make_unique<Engine>(Engine::Config{".", true});
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    canvas_ = &engine_->createObject("Canvas");
    canvas_->addComponent<Canvas>();
  }
  ~RaycastFilterTest() override { engine_.reset(); }

  GameObject& element(const char* name, glm::vec4 rect, glm::vec2 anchor) {
    GameObject& o = engine_->createObject(name, canvas_);
    auto* r = o.addComponent<UiRect>();
    r->rect = rect;
    r->anchor = anchor;
    return o;
  }

  UiSystem ui_;
  std::unique_ptr<Engine> engine_;
  GameObject* canvas_ = nullptr;
};

TEST_F(RaycastFilterTest, ARefusedTapGoesOnToWhatLiesBehind) {
  GameObject& back = element("Back", {0, 0, 400, 400}, {0, 0});
  back.addComponent<Button>();
  GameObject& front = element("Front", {0, 0, 200, 200}, {0, 0});
  front.addComponent<Button>();
  auto* filter = front.addComponent<LeftHalfOnly>();
  EXPECT_EQ(ui_.hitTest({50, 50}).object, &front);
  EXPECT_EQ(ui_.hitTest({150, 50}).object, &back);
  // A switched-off filter asks nothing.
  filter->setEnabled(false);
  EXPECT_EQ(ui_.hitTest({150, 50}).object, &front);
}

TEST_F(RaycastFilterTest, LocalPointsAreMeasuredFromThePivotWithYUp) {
  struct Row {
    const char* name;
    glm::vec2 anchor;  // also the pivot
    glm::vec2 tap;
    glm::vec2 local;
  };
  // Each element is 200 x 100 and sits at the anchor point of the screen.
  const Row rows[] = {
      {"top-right pivot, top-right corner", {1, 0}, {1280, 0}, {0, 0}},
      {"top-right pivot, bottom-left corner", {1, 0}, {1080, 100}, {-200, -100}},
      {"centre pivot, centre", {0.5f, 0.5f}, {640, 360}, {0, 0}},
      {"centre pivot, above right", {0.5f, 0.5f}, {700, 340}, {60, 20}},
      {"bottom-left pivot", {0, 1}, {10, 700}, {10, 20}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject& o = element(row.name, {0, 0, 200, 100}, row.anchor);
    glm::vec2 local{-1};
    ASSERT_TRUE(ui_.screenPointToLocalPointInRectangle(o, row.tap, nullptr, &local));
    EXPECT_NEAR(local.x, row.local.x, 1e-4f);
    EXPECT_NEAR(local.y, row.local.y, 1e-4f);
    o.setActive(false);
    EXPECT_FALSE(ui_.screenPointToLocalPointInRectangle(o, row.tap, nullptr, &local));
  }
}

TEST_F(RaycastFilterTest, TheEventSystemsDragThresholdDecidesWhenAPressBecomesADrag) {
  GameObject& pad = element("Pad", {0, 0, 400, 400}, {0, 0});
  int drags = 0;
  pad.addComponent<DragRelay>()->addDragListener([&](const PointerEvent&) { ++drags; });
  auto press = [&](float dx) {
    drags = 0;
    ui_.pointerDown({100, 100});
    ui_.pointerMove({100 + dx, 100}, {dx, 0});
    ui_.pointerUp({100 + dx, 100});
    return drags;
  };
  EXPECT_EQ(press(10), 1);  // past the 8 pixels the UI takes without an event system
  GameObject& events = engine_->createObject("EventSystem");
  events.addComponent<EventSystem>()->pixelDragThreshold = 12;
  EXPECT_EQ(EventSystem::current(), events.getComponent<EventSystem>());
  EXPECT_EQ(press(10), 0);
  EXPECT_EQ(press(12), 1);
  events.setActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  EXPECT_EQ(press(10), 1);
}

}  // namespace
}  // namespace rw
