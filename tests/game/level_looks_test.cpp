// Each level of the play scene shows its own theme's look: the career
// route's, the jump course's (all five courses are on together in jump
// mode) or, in the timer-less drive, the world's.

#include <gtest/gtest.h>

#include "platform/scene/scene_look.h"
#include "tests/game/play_fixture.h"

namespace rw {
namespace {

class LevelLooksTest : public testing::PlayEngine {
 protected:
  // The look the renderer takes: the first enabled one on an active object.
  std::string shownLook() {
    std::string path;
    engine().forEachObject([&](GameObject& o) {
      if (!path.empty()) return;
      if (auto* look = o.getComponent<SceneLook>(); look && look->isActiveAndEnabled()) path = o.path();
    });
    return path;
  }
};

TEST_F(LevelLooksTest, TheLevelBeingPlayedShowsItsOwnLook) {
  struct Case {
    int mode;
    int level;
    const char* look;
  };
  const Case cases[] = {
      {1, 1, "/OldLevels/Level1/Look"},   {1, 4, "/OldLevels/Level4/Look"},   {1, 10, "/OldLevels/Level10/Look"},
      {3, 6, "/JumpLevels/Course6/Look"}, {3, 8, "/JumpLevels/Course8/Look"}, {3, 10, "/JumpLevels/Course10/Look"},
      {2, 3, "/WorldLook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    loadGamePlay(c.mode, c.level);
    frames(2);
    EXPECT_EQ(shownLook(), c.look);
  }
}

TEST_F(LevelLooksTest, NightLevelsAreNightAndTheOthersDay) {
  loadGamePlay(1, 6);
  frames(2);
  EXPECT_TRUE(find("/OldLevels/Level6/Look")->getComponent<SceneLook>()->night);
  loadGamePlay(3, 9);
  frames(2);
  EXPECT_EQ(shownLook(), "/JumpLevels/Course9/Look");
  EXPECT_TRUE(find("/JumpLevels/Course9/Look")->getComponent<SceneLook>()->night);
  EXPECT_FALSE(find("/WorldLook")->getComponent<SceneLook>()->night);
}

}  // namespace
}  // namespace rw
