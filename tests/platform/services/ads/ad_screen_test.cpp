// The advert screen: where banners sit, which taps adverts take, and how
// interstitials and rewarded videos leave the screen.

#include <gtest/gtest.h>

#include "platform/services/ads/ad_screen.h"

namespace rw::ads {
namespace {

// Checks the advert screen without a network, first its fixed layout rules and then a live screen
// driven by a hand-set clock. at() moves the clock and delivers what has fallen due, so the
// callbacks of a tap or a closing reach events_ only at the next at(). Full-screen adverts stack:
// top() is the newest, the one that close, skip, finish and abandon act on, and it is null when
// none is left. The clock starts at 10 seconds, so expected times are offsets from there.
TEST(AdScreenLayout, BannersSitAtTheSevenPositionsOfTheVisibleLayout) {
  struct Row {
    AdPosition position;
    AdSize size;
    // Both vectors are x, y, width and height, with y growing downwards.
    glm::vec4 visible;
    glm::vec4 rect;
  };
  const glm::vec4 full{0, 0, 1280, 720};
  // Spans x from -160 to 1440: a 300 wide advert at the right starts at 1140, while the middle
  // stays at 640, so a centred banner still starts at 480.
  const glm::vec4 wide{-160, 0, 1600, 720};  // a wider window shows more of the layout at each side
  const Row rows[] = {
      {AdPosition::Top, AdSize::Banner, full, {480, 0, 320, 50}},
      {AdPosition::Bottom, AdSize::Banner, full, {480, 670, 320, 50}},
      {AdPosition::TopLeft, AdSize::Banner, full, {0, 0, 320, 50}},
      {AdPosition::TopRight, AdSize::Banner, full, {960, 0, 320, 50}},
      {AdPosition::BottomLeft, AdSize::Banner, full, {0, 670, 320, 50}},
      {AdPosition::BottomRight, AdSize::Banner, full, {960, 670, 320, 50}},
      {AdPosition::Center, AdSize::Banner, full, {480, 335, 320, 50}},
      {AdPosition::BottomLeft, AdSize::MediumRectangle, full, {0, 470, 300, 250}},
      {AdPosition::Center, AdSize::MediumRectangle, full, {490, 235, 300, 250}},
      {AdPosition::TopRight, AdSize::MediumRectangle, full, {980, 0, 300, 250}},
      {AdPosition::TopLeft, AdSize::Banner, wide, {-160, 0, 320, 50}},
      {AdPosition::BottomRight, AdSize::MediumRectangle, wide, {1140, 470, 300, 250}},
      {AdPosition::Top, AdSize::Banner, wide, {480, 0, 320, 50}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.position));
    EXPECT_EQ(AdScreen::bannerRect(row.size, row.position, row.visible), row.rect);
  }
}

TEST(AdScreenLayout, PositionsFromScenesOutsideTheRangeReadAsTheTop) {
  // Positions run from 0 to 6, so 7 and -1 are the nearest values beyond either end.
  const struct {
    int value;
    AdPosition position;
  } rows[] = {{0, AdPosition::Top}, {4, AdPosition::BottomLeft}, {6, AdPosition::Center},
              {7, AdPosition::Top}, {-1, AdPosition::Top}};
  for (const auto& row : rows) EXPECT_EQ(adPositionFromInt(row.value), row.position) << row.value;
}

class AdScreenTest : public ::testing::Test {
 protected:
  // present() is given no time, so an advert's own clock counts from the last tick.
  void SetUp() override { screen_.tick(10.0); }
  // Ticks before running the queue, so that what the screen queues at `now` goes out in the same
  // call. The other way round it would wait for the next at().
  void at(double now) {
    screen_.tick(now);
    queue_.run(now);
  }
  // Each callback adds a word to events_, which records both what happened and in what order.
  // Interstitials get onWatched too, so a reward paid for one by mistake would show.
  uint64_t present(FullScreenKind kind) {
    FullScreenAdvert a;
    a.kind = kind;
    a.onClick = [this] { events_ += "click "; };
    a.onWatched = [this] { events_ += "watched "; };
    a.onEnd = [this](AdEnd how) {
      events_ += how == AdEnd::Closed ? "closed " : how == AdEnd::Skipped ? "skipped " : "abandoned ";
    };
    return screen_.present(std::move(a));
  }
  uint64_t interstitial() { return present(FullScreenKind::Interstitial); }
  uint64_t video() { return present(FullScreenKind::RewardedVideo); }

  // Declared before the screen, which is handed this queue when it is constructed.
  DueQueue queue_;
  AdScreen screen_{queue_};
  std::string events_;
};

TEST_F(AdScreenTest, ABannerTakesTapsOnItsOwnRectangleOnly) {
  OnScreenBanner b;
  b.id = screen_.newId();
  b.position = AdPosition::Bottom;
  b.onClick = [this] { events_ += "banner "; };
  screen_.putBanner(b);
  // The banner covers x 480 to 800 and y 670 to 720, so this tap and the next each miss by one
  // unit.
  EXPECT_FALSE(screen_.tap({479, 700})) << "just left of it";
  EXPECT_FALSE(screen_.tap({640, 669})) << "just above it";
  EXPECT_FALSE(screen_.takesTapAt({100, 100}));
  // The left and top edges belong to the banner. takesTapAt() only asks: the single "banner " at
  // the end shows that it queued no click.
  EXPECT_TRUE(screen_.takesTapAt({480, 670}));
  EXPECT_TRUE(screen_.tap({799, 719}));
  EXPECT_EQ(events_, "") << "what a tap does reaches the network in its next delivery, not inside the tap";
  // The clock need not move: a queued click is due at once.
  at(10.0);
  EXPECT_EQ(events_, "banner ");
}

TEST_F(AdScreenTest, AnInterstitialTakesEveryTapAndClosesOnlyOnceItsButtonShows) {
  OnScreenBanner b;
  b.id = screen_.newId();
  screen_.putBanner(b);
  interstitial();
  EXPECT_TRUE(screen_.takesTapAt({1, 1}));
  const glm::vec4 close = AdScreen::closeButtonRect({0, 0, 1280, 720});
  const glm::vec2 onClose{close.x + 10, close.y + 10};
  // The same point is tapped again later, so time alone decides whether it clicks or closes.
  EXPECT_TRUE(screen_.tap(onClose));
  at(10.0);
  EXPECT_EQ(events_, "click ") << "before the button appears a tap there is a tap on the advert";
  std::string why;
  EXPECT_FALSE(screen_.close(&why));
  EXPECT_NE(why.find("not shown yet"), std::string::npos);
  // The button is there at the exact moment the wait ends, not just after it.
  at(10.0 + AdScreen::kCloseButtonSeconds);
  EXPECT_TRUE(screen_.closeButtonShown());
  EXPECT_TRUE(screen_.tap(onClose));
  // The advert leaves the screen within the tap, though "closed" is delivered only later.
  EXPECT_EQ(screen_.top(), nullptr);
  at(12.1);
  EXPECT_EQ(events_, "click closed ");
}

TEST_F(AdScreenTest, ARewardedVideoCountsDownAndPaysOnlyWhenWatchedToTheEnd) {
  video();
  EXPECT_TRUE(screen_.skipButtonShown());
  EXPECT_FALSE(screen_.closeButtonShown());
  EXPECT_EQ(screen_.videoSecondsLeft(), 5);
  at(11.5);
  // Seconds left are rounded up: 3.5 s remain and 4 is shown. Progress is 1.5 of 5 seconds, 0.3.
  EXPECT_EQ(screen_.videoSecondsLeft(), 4);
  EXPECT_NEAR(screen_.videoProgress(), 0.3, 1e-9);
  at(14.99);
  // With 0.01 s to go it still shows 1, so 0 appears only once the video is over.
  EXPECT_EQ(screen_.videoSecondsLeft(), 1);
  EXPECT_EQ(events_, "");
  at(15.0);
  // The reward comes at the end of the video and does not wait for the advert to be closed.
  EXPECT_EQ(events_, "watched ");
  EXPECT_EQ(screen_.videoSecondsLeft(), 0);
  EXPECT_TRUE(screen_.closeButtonShown());
  EXPECT_FALSE(screen_.skipButtonShown());
  std::string why;
  EXPECT_FALSE(screen_.skip(&why)) << "nothing left to skip";
  EXPECT_TRUE(screen_.close(&why));
  at(15.1);
  EXPECT_EQ(events_, "watched closed ");
}

TEST_F(AdScreenTest, SkippingClosingEarlyAndFinishing) {
  struct Row {
    const char* action;
    const char* events;
  };
  // Closing before the end counts as skipping and pays nothing, while finish gives the reward and
  // closes in one step.
  const Row rows[] = {{"skip", "skipped "}, {"close", "skipped "}, {"finish", "watched closed "},
                      {"abandon", "abandoned "}, {"skip-button", "skipped "}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    events_.clear();
    video();
    // Only the first row's video is 2 s old here. The clock already stands at 12 for the later
    // rows, so theirs have just begun, and none comes near its 5 s end.
    at(12.0);
    std::string why;
    const std::string a = row.action;
    const glm::vec4 skipButton = AdScreen::skipButtonRect({0, 0, 1280, 720});
    // The last branch, for "skip-button", goes through a tap and not a direct call.
    const bool done = a == "skip"      ? screen_.skip(&why)
                      : a == "close"   ? screen_.close(&why)
                      : a == "finish"  ? screen_.finish(&why)
                      : a == "abandon" ? screen_.abandon(&why)
                                       : screen_.tap({skipButton.x + 5, skipButton.y + 5});
    EXPECT_TRUE(done) << why;
    at(12.0);
    EXPECT_EQ(events_, row.events);
    // The rows share one screen, so each must leave it empty for the next.
    EXPECT_EQ(screen_.top(), nullptr);
  }
}

TEST_F(AdScreenTest, TheNewestFullScreenAdvertIsOnTop) {
  interstitial();
  const uint64_t second = video();
  EXPECT_EQ(screen_.top()->id, second);
  std::string why;
  EXPECT_TRUE(screen_.skip(&why));
  EXPECT_EQ(screen_.top()->kind, FullScreenKind::Interstitial);
  // A refused finish leaves the interstitial in place, which is why abandon can still succeed
  // after it.
  EXPECT_FALSE(screen_.finish(&why));
  EXPECT_EQ(why, "the advert being shown is an interstitial, not a rewarded video");
  EXPECT_TRUE(screen_.abandon(&why));
  // With nothing on screen the call returns false and gives a reason.
  EXPECT_FALSE(screen_.close(&why));
  EXPECT_EQ(why, "no advert is being shown");
}

}  // namespace
}  // namespace rw::ads
