// The game's own screens drawn off screen, as the screenshot scenarios of
// docs/screens take them: each picture must be a real picture, and each
// label's text must land inside the rectangle the UI layout gives it, which
// is where the hit test looks. A painter that drew text at the wrong scale,
// at the wrong place or not at all would pass a headless run unnoticed.
//
// Each label is checked by drawing the frame twice, once with its text and
// once without: the text's pixels are the ones that differ, and they must lie
// inside the label's rectangle and nowhere else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/window_host.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/image.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"
#include "platform/scene/static_batches.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A logical rectangle (x, y, w, h) in window pixels, grown by `margin` logical units.
struct PixelRect {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  int area() const { return std::max(x1 - x0, 0) * std::max(y1 - y0, 0); }
};

PixelRect toPixels(const ui::UiViewport& view, glm::vec4 logical, float margin = 0.0f) {
  const glm::vec2 a = view.toWindow({logical.x - margin, logical.y - margin});
  const glm::vec2 b = view.toWindow({logical.x + logical.z + margin, logical.y + logical.w + margin});
  return {int(a.x), int(a.y), int(b.x + 0.999f), int(b.y + 0.999f)};
}

bool differs(glm::u8vec4 a, glm::u8vec4 b) {
  return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)) > 24;
}

// Not one colour, nor one colour with a little noise: a cleared window, a
// full-screen panel over everything or a blank capture all fail.
void expectARealPicture(const render::Image& image, const std::string& what) {
  std::map<uint32_t, int> counts;
  int samples = 0;
  for (size_t i = 0; i + 2 < image.rgba.size(); i += 4 * 37, ++samples)
    ++counts[uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]];
  int commonest = 0;
  for (const auto& [colour, count] : counts) commonest = std::max(commonest, count);
  EXPECT_GT(counts.size(), 300u) << what << ": too few colours";
  EXPECT_LT(commonest, samples * 6 / 10) << what << ": one colour covers most of the picture";
}

struct TextPixels {
  int inside = 0;   // differing pixels inside the label's rectangle
  int outside = 0;  // differing pixels anywhere else
  int area = 0;     // the rectangle's area in window pixels
};

// Draws the frame as it is and again without the label's text (the game does
// not advance between the two), and counts where they differ.
TextPixels textPixels(GameHost& host, Label& label) {
  WindowHost& window = *host.window();
  // Still scenery joins its merged batch after a few draws, which may move an
  // edge pixel; both pictures are taken once it has.
  for (int i = 0; i <= render::StaticBatches::kSettleFrames; ++i) window.capture();
  const render::Image with = window.capture();
  const std::string text = label.text;
  label.text.clear();
  const render::Image without = window.capture();
  label.text = text;

  const ui::UiViewport view = ui::UiViewport::fit(with.size, UiSystem::kLogicalSize);
  // The drop shadow and anti-aliased edges may reach just past the rectangle.
  const PixelRect box = toPixels(view, host.ui().rectOf(label.gameObject()), 4.0f);
  TextPixels result;
  result.area = toPixels(view, host.ui().rectOf(label.gameObject())).area();
  for (int y = 0; y < with.size.y; ++y) {
    for (int x = 0; x < with.size.x; ++x) {
      if (!differs(with.at(x, y), without.at(x, y))) continue;
      (box.contains(x, y) ? result.inside : result.outside)++;
    }
  }
  return result;
}

struct Screen {
  const char* name;
  glm::ivec2 window;
  const char* script;                 // leaves the game on the screen to check
  std::vector<const char*> labels;    // paths of labels that must show their text where laid out
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class Screens : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { testing::useOffscreenWindows(); }
};

TEST_P(Screens, AreRealPicturesWithEveryLabelInItsLaidOutRectangle) {
  const Screen& screen = GetParam();
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  options.window = WindowOptions{screen.window, false, false, false};
  testing::TestContent shots;  // a scratch folder for the scenario's own screenshot
  options.screenshotDir = shots.dir();
  std::ostringstream out;
  scenario::Runner runner(options, out);
  ASSERT_EQ(runner.run(scenario::parseScript(std::string(screen.script) + "screenshot screen.png\n")), 0) << out.str();
  GameHost& host = runner.host();
  ASSERT_NE(host.window(), nullptr);
  ASSERT_TRUE(std::filesystem::exists(shots.dir() / "screen.png")) << out.str();

  const render::Image image = host.window()->capture();
  ASSERT_EQ(image.size, host.window()->window().drawableSize());
  expectARealPicture(image, screen.name);

  for (const char* path : screen.labels) {
    SCOPED_TRACE(path);
    GameObject* object = host.engine().findByPath(path);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeInHierarchy());
    Label* label = object->getComponent<Label>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->text.empty());
    const TextPixels text = textPixels(host, *label);
    // Text covers a fair part of its rectangle: at least a few per cent, never nothing.
    EXPECT_GT(text.inside, std::max(text.area / 50, 40)) << "\"" << label->text << "\"";
    EXPECT_EQ(text.outside, 0) << "\"" << label->text << "\" draws outside its rectangle";
  }
}

// A career run during its countdown: the clock, the score, the count and the
// pause button over the level; and the result card after a finished level.
constexpr const char* kCountdown =
    "store int Once 1\nstore int info 1\nstore int Vehicle 1\nstore int modeSelect 1\nstore int Level 1\n"
    "start \"GamePlay\"\nwait 0.5\nexpect text /HUD/Counter/GoText \"3\"\n";
constexpr const char* kLevelComplete =
    "store int modeSelect 1\nstore int Level 2\nstore int UnlockedLevel 2\nstore int Earning 150\n"
    "store int Time 42\nstore string GameOver \"LevelComplete\"\nstart \"Game Over\"\nwait 0.5\n";

const std::vector<const char*> kHudLabels = {"/HUD/TimeBg/Clock", "/HUD/CoinBg/Score", "/HUD/Counter/GoText",
                                             "/HUD/PauseButton/Text"};
const std::vector<const char*> kResultLabels = {
    "/ResultCanvas/Card/LevelComplete/Banner/Title", "/ResultCanvas/Card/Stats/EarningRow/EarningTxt",
    "/ResultCanvas/Card/Stats/TimeRow/TimeTxt", "/ResultCanvas/Card/LevelComplete/Next/Text",
    "/ResultCanvas/Card/MainMenuButton/Text"};

// The games service's own screens over the main menu, and the native install
// dialog. (Every frame is drawn here, so the scripts wait as little as they can.)
constexpr const char* kSignedIn =
    "store int Once 1\nstore int AlreadyRated 1\nstore string ProfileName \"Ada\"\nstart \"Main Menu\"\n"
    "press GamesSignIn.SignIn\nexpect signedin true within 0.5\n";
const std::string kLeaderboard = std::string(kSignedIn) + "press MainMenu.ShowLeaderBoard\n";
const std::string kAchievements = std::string(kSignedIn) + "press MainMenu.ShowAchievement\n";
constexpr const char* kInstallDialog =
    "gamesapp missing\nstore int Once 1\nstore int AlreadyRated 1\nstart \"Main Menu\"\npress GamesSignIn.SignIn\n";

const std::vector<const char*> kLeaderboardLabels = {
    "/GamesService/Leaderboard/Box/Title", "/GamesService/Leaderboard/Box/Span",
    "/GamesService/Leaderboard/Box/Rows/Row1/Name", "/GamesService/Leaderboard/Box/Rows/Row1/Score",
    "/GamesService/Leaderboard/Box/Rows/Row6/Rank", "/GamesService/Leaderboard/Box/CloseButton/Text"};
const std::vector<const char*> kAchievementLabels = {
    "/GamesService/Achievements/Box/Title", "/GamesService/Achievements/Box/Count",
    "/GamesService/Achievements/Box/Rows/Row1/Title", "/GamesService/Achievements/Box/Rows/Row1/Description",
    "/GamesService/Achievements/Box/Rows/Row2/Status", "/GamesService/Achievements/Box/CloseButton/Text"};
const std::vector<const char*> kInstallDialogLabels = {
    "/NativeDialog/Dialog/Box/Title", "/NativeDialog/Dialog/Box/Message", "/NativeDialog/Dialog/Box/YesButton/Text",
    "/NativeDialog/Dialog/Box/NoButton/Text"};

INSTANTIATE_TEST_SUITE_P(Game, Screens,
                         ::testing::Values(Screen{"CareerCountdown", {1280, 720}, kCountdown, kHudLabels},
                                           Screen{"LevelComplete", {1280, 720}, kLevelComplete, kResultLabels},
                                           Screen{"LevelCompleteSmallWindow", {960, 540}, kLevelComplete,
                                                  kResultLabels},
                                           Screen{"Leaderboard", {1280, 720}, kLeaderboard.c_str(), kLeaderboardLabels},
                                           Screen{"Achievements", {1280, 720}, kAchievements.c_str(), kAchievementLabels},
                                           Screen{"InstallDialog", {1280, 720}, kInstallDialog, kInstallDialogLabels}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw
