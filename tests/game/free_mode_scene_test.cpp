// The generated free-roam scene as a player meets it: the chosen car at the
// start, the hill road driven up to its summit, and the masked HUD buttons
// taking taps only on their drawn shape.

#include <algorithm>

#include "game/play/free_mode_game_manager.h"
#include "platform/ui/ui_system.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

class FreeModeScene : public PlayEngine {
 protected:
  void load(int vehicle) {
    store().setInt("Vehicle", vehicle);
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("FreeMode", &error)) << error;
    frames(1);
  }
};

TEST_F(FreeModeScene, TheHillRoadCanBeDrivenUpToTheSummit) {
  load(1);
  GameObject* car = find("/Cars/Car1");
  GameObject* foot = find("/World/HillRoad/Approach");
  GameObject* summit = find("/World/HillRoad/Summit");
  ASSERT_TRUE(car && foot && summit);
  // At the foot of the hill, facing up the road (east).
  glm::vec3 start = foot->transform().position();
  car->transform().setPosition({start.x - 15, 0.8f, start.z});
  car->transform().setRotation(eulerDegrees(0, 90, 0));
  engine().input().setVirtualAxis("throttle", 1);
  float highest = 0;
  int frame = 0;
  for (; frame < 60 * 40 && highest < 17.5f; ++frame) {
    frames(1);
    highest = std::max(highest, car->transform().position().y);
  }
  EXPECT_GT(highest, 17.5f) << "the car never reached the summit's height";
  EXPECT_GT(frame, 60 * 8) << "up 240 m of road in no time: it flew";
  const glm::vec3 at = car->transform().position();
  EXPECT_LT(std::abs(at.z - summit->transform().position().z), 12.0f) << "it left the road on the way";
}

TEST_F(FreeModeScene, TheRoundHudButtonsTakeNoTapsOnTheirCorners) {
  load(1);
  UiSystem& ui = engine().service<UiSystem>();
  for (const char* path : {"/HUD/Buttons/PauseButton", "/HUD/Buttons/CameraButton", "/HUD/Buttons/ResetButton"}) {
    SCOPED_TRACE(path);
    GameObject* button = find(path);
    ASSERT_NE(button, nullptr);
    const glm::vec4 r = ui.rectOf(*button);
    EXPECT_EQ(ui.hitTest({r.x + r.z / 2, r.y + r.w / 2}).object, button);
    EXPECT_NE(ui.hitTest({r.x + 3, r.y + 3}).object, button);  // outside the disc
  }
  // The skip tag: its point takes a tap, the corner beside the point does not.
  GameObject* skip = find("/HUD/Buttons/SkipButton");
  const glm::vec4 r = ui.rectOf(*skip);
  EXPECT_EQ(ui.hitTest({r.x + r.z * 0.9f, r.y + r.w * 0.5f}).object, skip);
  EXPECT_NE(ui.hitTest({r.x + r.z * 0.97f, r.y + r.w * 0.1f}).object, skip);
}

}  // namespace
}  // namespace rw::testing
