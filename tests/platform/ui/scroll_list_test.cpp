// The sideways scrolling list and scaled UI elements: drags that start on a
// list's buttons scroll it instead of pressing them, the row stays within the
// range that centres its first and last entry, and snaps to the nearest.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

// Counts the clicks of the buttons bound to it.
class ClickCounter : public Component {
 public:
  int hits = 0;
  static void reflect(TypeBuilder<ClickCounter>& t) { t.op("Hit", &ClickCounter::Hit); }
  void Hit() { ++hits; }
};

// Three cards 240 wide sit side by side in a row on the 1280 wide screen. Card i has its centre at
// row x + 240 * i + 120, so it is centred on 640 when row x is 520 - 240 * i: 520, 280 or 40. The
// tests compare rowRect_ with these three resting places.
class ScrollListTest : public ::testing::Test {
 protected:
  static constexpr float kCard = 240;

  ScrollListTest() {
    // The registry outlives a single fixture, so a second test must not add the type again.
    if (!registry().find("ClickCounter")) registry().add<ClickCounter>("ClickCounter");
    engine_ = std::make_unique<Engine>(Engine::Config{".", true});
    engine_->provide<Log>(&log_);
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    GameObject& canvas = engine_->createObject("Canvas");
    canvas.addComponent<Canvas>();
    counter_ = engine_->createObject("Counter").addComponent<ClickCounter>();
    GameObject& list = engine_->createObject("List", &canvas);
    place(list, {0, 0, 1280, 400}, {0.5f, 0.5f});
    list.addComponent<Panel>()->color = glm::vec4(0);
    GameObject& row = engine_->createObject("Row", &list);
    // The first card starts on the centre of the screen.
    rowRect_ = place(row, {640 - kCard / 2, 0, kCard * 3, 300}, {0.0f, 0.5f});
    for (int i = 0; i < 3; ++i) {
      GameObject& card = engine_->createObject("Card" + std::to_string(i), &row);
      place(card, {i * kCard, 0, kCard, 300}, {0.0f, 0.5f});
      auto* b = card.addComponent<Button>();
      b->onClick.target = counter_->gameObject().ref();
      b->onClick.component = "ClickCounter";
      b->onClick.operation = "Hit";
    }
    scroll_ = list.addComponent<ScrollList>();
    scroll_->content = row.ref();
    engine_->frame(1.0 / 60.0);
  }
  // The engine goes first, while the UI system and log it points to are still alive.
  ~ScrollListTest() override { engine_.reset(); }

  static UiRect* place(GameObject& o, glm::vec4 rect, glm::vec2 anchor) {
    auto* r = o.addComponent<UiRect>();
    r->rect = rect;
    r->anchor = anchor;
    return r;
  }
  // Splits the movement into ten equal moves, so -200 becomes ten steps of -20, each passed with
  // its own delta. No frame runs here, so a check straight after it sees the row before any
  // easing.
  void drag(glm::vec2 from, float dx) {
    ui_.pointerDown(from);
    glm::vec2 at = from;
    for (int i = 0; i < 10; ++i) {
      at.x += dx / 10;
      ui_.pointerMove(at, {dx / 10, 0});
    }
    ui_.pointerUp(at);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }

  UiSystem ui_;
  Log log_;
  std::unique_ptr<Engine> engine_;
  ClickCounter* counter_ = nullptr;
  ScrollList* scroll_ = nullptr;
  UiRect* rowRect_ = nullptr;
};

TEST_F(ScrollListTest, ATapOnACardStillClicksIt) {
  ui_.tap({640, 360});
  EXPECT_EQ(counter_->hits, 1);
}

TEST_F(ScrollListTest, ADragFromACardScrollsAndSnapsWithoutClicking) {
  drag({640, 360}, -200);
  // The press starts on card 0, which spans 520 to 760, yet the release must not count as a click
  // on it.
  EXPECT_EQ(counter_->hits, 0);
  // The row has followed the pointer to 320. That is 40 from card 1's resting place at 280 and 200
  // from card 0's at 520, so it settles on 280.
  EXPECT_NEAR(rowRect_->rect.x, 520 - 200, 1e-3f);
  frames(120);
  // The second card, nearest the centre, settles on it.
  EXPECT_NEAR(rowRect_->rect.x, 520 - kCard, 1e-3f);
}

TEST_F(ScrollListTest, TheRowStaysWithinItsEnds) {
  // Unlimited, this would put the row at 920; it is held at 520 during the drag itself, since no
  // frame has run.
  drag({640, 360}, 400);
  EXPECT_NEAR(rowRect_->rect.x, 520, 1e-3f);
  frames(60);
  // From 520 this would reach -1480, but the row stops at 40, where the last card is centred. That
  // is already a resting place, so the frames that follow leave it there.
  drag({640, 360}, -2000);
  EXPECT_NEAR(rowRect_->rect.x, 520 - 2 * kCard, 1e-3f);
  frames(60);
  EXPECT_NEAR(rowRect_->rect.x, 520 - 2 * kCard, 1e-3f);
}

TEST_F(ScrollListTest, ScrollToEasesOntoAnEntry) {
  // Entries count from 0, so "2" is the third card and the row ends at 40.
  scroll_->ScrollTo("2");
  frames(120);
  EXPECT_NEAR(rowRect_->rect.x, 520 - 2 * kCard, 1e-3f);
  log_.clearMark();
  // An entry that does not exist leaves the row where it is and logs one line naming the list and
  // its entry count.
  scroll_->ScrollTo("7");
  frames(10);
  EXPECT_NEAR(rowRect_->rect.x, 520 - 2 * kCard, 1e-3f);
  EXPECT_EQ(log_.lines().back(), "ui: /Canvas/List: ScrollList.ScrollTo: no entry \"7\" (it has 3 laid out)");
}

TEST_F(ScrollListTest, AScaledElementScalesWhatIsInsideIt) {
  GameObject* card = scroll_->content->child(1);
  card->transform().setLocalScale({0.5f, 0.5f, 0.0f});
  GameObject& badge = engine_->createObject("Badge", card);
  place(badge, {20, 10, 40, 30}, {0.0f, 0.0f});
  glm::vec4 c = ui_.rectOf(*card);
  // Card 1 is centred at 640 + 240 and shrinks about that centre.
  EXPECT_NEAR(c.x + c.z / 2, 880, 1e-3f);
  // Half of 240 by 300 is 120 by 150, so the card's left edge moves from 760 to 820.
  EXPECT_NEAR(c.z, 120, 1e-3f);
  EXPECT_NEAR(c.w, 150, 1e-3f);
  glm::vec4 b = ui_.rectOf(badge);
  // The badge's offset shrinks along with its size: (20, 10) becomes (10, 5) from the card's
  // scaled corner, and 40 by 30 becomes 20 by 15.
  EXPECT_NEAR(b.x, c.x + 10, 1e-3f);
  EXPECT_NEAR(b.y, c.y + 5, 1e-3f);
  EXPECT_NEAR(b.z, 20, 1e-3f);
  EXPECT_NEAR(b.w, 15, 1e-3f);
  for (const auto& e : ui_.layout()) {
    if (e.object == &badge) {
      EXPECT_EQ(e.scale, glm::vec2(0.5f));
    }
  }
}

}  // namespace
}  // namespace rw
