// What the UI painter shows of what lies beneath a cover: a lock over a whole
// level card hides the card's number, a nearly opaque dialog card hides the
// screen it covers, and a modal box dims the screen around it. Each is told
// by drawing twice with one thing changed and comparing the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_host.h"
#include "app/window_host.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/image.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A level card with its number and its lock; a label under a dialog card;
// a bright HUD panel and a modal box that starts hidden.
constexpr const char* kScene = R"({
  "scene": "Painter Test",
  "objects": [
    { "name": "Ui", "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
      "children": [
        { "name": "Hud", "components": [ { "type": "UiRect", "rect": [20, 20, 200, 80], "anchor": [0, 0] },
                                         { "type": "Panel", "color": [0.9, 0.9, 0.9, 1], "rounding": 0 } ] },
        { "name": "Card",
          "components": [ { "type": "UiRect", "rect": [100, 160, 180, 220], "anchor": [0, 0] },
                          { "type": "Button", "color": [0.96, 0.6, 0.1, 1], "rounding": 24 },
                          { "type": "Label", "text": "7", "fontSize": 88 } ],
          "children": [
            { "name": "Lock", "components": [ { "type": "UiRect", "stretch": true },
                                              { "type": "Image", "sprite": "lock" } ] } ] },
        { "name": "Behind", "components": [ { "type": "UiRect", "rect": [700, 200, 400, 100], "anchor": [0, 0] },
                                            { "type": "Label", "text": "UNDER THE CARD", "fontSize": 40 } ] },
        { "name": "DialogCard",
          "components": [ { "type": "UiRect", "rect": [650, 150, 500, 200], "anchor": [0, 0] },
                          { "type": "Panel", "style": "dialog", "color": [0.11, 0.13, 0.18, 0.97], "rounding": 20 } ] },
        { "name": "Name", "components": [ { "type": "UiRect", "rect": [340, 560, 400, 60], "anchor": [0, 0] },
                                          { "type": "Label", "text": "", "fontSize": 40 } ] },
        { "name": "Pause", "active": false,
          "components": [ { "type": "UiRect", "rect": [0, 0, 400, 300], "anchor": [0.5, 0.5] },
                          { "type": "Panel", "modal": true, "color": [0.1, 0.12, 0.16, 0.85] } ] }
      ] }
  ]
})";

class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useOffscreenWindows();
    content_.addScene("painter_test.json", kScene);
    HostOptions options = content_.host();
    options.window = WindowOptions{{1280, 720}, false, false, false};
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    ASSERT_TRUE(host_->boot("Painter Test", &error)) << error;
    host_->frame();
  }
  GameObject& object(const char* path) {
    GameObject* o = host_->engine().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  render::Image capture() { return host_->window()->capture(); }

  // Pixels of a logical rectangle (the window is 1280 x 720) that differ between two pictures.
  static int differing(const render::Image& a, const render::Image& b, glm::ivec4 r) {
    int count = 0;
    for (int y = r.y; y < r.y + r.w; ++y) {
      for (int x = r.x; x < r.x + r.z; ++x) {
        const glm::u8vec4 p = a.at(x, y), q = b.at(x, y);
        count += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 12;
      }
    }
    return count;
  }

  testing::TestContent content_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(UiPainterTest, ALockOverAWholeCardHidesTheCardsNumberAndShowsThePadlock) {
  const glm::ivec4 card{100, 160, 180, 220};
  Label& number = *object("/Ui/Card").getComponent<Label>();
  const render::Image locked = capture();
  number.text.clear();
  const render::Image lockedWithoutNumber = capture();
  EXPECT_EQ(differing(locked, lockedWithoutNumber, card), 0) << "the number shows through the lock";

  object("/Ui/Card/Lock").setActive(false);
  const render::Image openWithoutNumber = capture();
  number.text = "7";
  const render::Image open = capture();
  EXPECT_GT(differing(open, openWithoutNumber, card), 1000) << "an open card shows its number";
  EXPECT_GT(differing(locked, open, {150, 230, 80, 80}), 1000) << "the padlock marks a locked card";
}

TEST_F(UiPainterTest, ANearlyOpaqueDialogCardShowsNothingOfWhatItCovers) {
  Label& behind = *object("/Ui/Behind").getComponent<Label>();
  const render::Image with = capture();
  behind.text.clear();
  const render::Image without = capture();
  EXPECT_EQ(differing(with, without, {650, 150, 500, 200}), 0) << "the text beneath shows through the card";
}

// Rows of a logical rectangle in which the two pictures differ.
int differingRows(const render::Image& a, const render::Image& b, glm::ivec4 r) {
  int rows = 0;
  for (int y = r.y; y < r.y + r.w; ++y) {
    bool differs = false;
    for (int x = r.x; x < r.x + r.z && !differs; ++x) {
      const glm::u8vec4 p = a.at(x, y), q = b.at(x, y);
      differs = std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 12;
    }
    rows += differs;
  }
  return rows;
}

// A stored name far longer than its label once shrank to a line of tiny
// letters running across the whole screen.
TEST_F(UiPainterTest, AVeryLongNameStaysInItsLabelAtAReadableSize) {
  Label& name = *object("/Ui/Name").getComponent<Label>();
  const render::Image empty = capture();
  for (const std::string& text : {std::string(3000, 'W'), [] {
         std::string words;
         for (int i = 0; i < 400; ++i) words += "Name ";
         return words;
       }()}) {
    SCOPED_TRACE(text.substr(0, 10));
    name.text = text;
    const render::Image shown = capture();
    EXPECT_EQ(differing(empty, shown, {0, 540, 330, 100}), 0) << "the name runs out of its label on the left";
    EXPECT_EQ(differing(empty, shown, {750, 540, 530, 100}), 0) << "the name runs out of its label on the right";
    EXPECT_GT(differing(empty, shown, {340, 560, 400, 60}), 500) << "the name does not show";
    EXPECT_GE(differingRows(empty, shown, {340, 560, 400, 60}), 8) << "the name is a hair-thin line";
  }
}

// Characters the font lacks once drew as question marks, like a typed "?".
TEST_F(UiPainterTest, ACharacterTheFontLacksDrawsAsAVisibleBoxNotAQuestionMark) {
  Label& name = *object("/Ui/Name").getComponent<Label>();
  const glm::ivec4 area{340, 560, 400, 60};
  const render::Image empty = capture();
  name.text = "?";
  const render::Image question = capture();
  for (const char* lacking : {"\xF0\x9F\x98\x80", "\xE4\xB8\xAD"}) {  // an emoji, a Chinese character
    name.text = lacking;
    const render::Image shown = capture();
    EXPECT_GT(differing(empty, shown, area), 100) << "nothing shows for it";
    EXPECT_GT(differing(question, shown, area), 100) << "it looks like a question mark";
  }
}

TEST_F(UiPainterTest, AModalBoxDimsTheScreenAroundIt) {
  const render::Image before = capture();
  object("/Ui/Pause").setActive(true);
  const render::Image during = capture();
  const glm::u8vec4 hudBefore = before.at(120, 60), hudDuring = during.at(120, 60);
  EXPECT_LT(int(hudDuring.r) + 60, int(hudBefore.r)) << "the HUD behind a pause box is dimmed";
}

}  // namespace
}  // namespace rw
