// The advert painter: banners draw inside their rectangles and nowhere else,
// an interstitial covers the whole window, and a rewarded video's progress
// bar grows as it plays. Each picture is also saved beside the test for a
// look (ad-*.png in the build's test folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/ad_painter.h"
#include "platform/render/image.h"
#include "platform/render/window.h"
#include "platform/services/ads/ad_screen.h"
#include "platform/render/ui_draw.h"
#include "tests/support/test_content.h"

namespace rw::ui {
namespace {

// 0.2 of 255 is 51, the grey level that painted() compares each channel with, so the two must
// change together.
constexpr glm::vec4 kBackground{0.2f, 0.2f, 0.2f, 1.0f};

// A test puts adverts on screen_, moves its clock with tick() and calls draw() for a picture to
// measure. The pixel positions in the tests are those of a 1280 by 720 picture, so they depend on
// the default window having that size.
class AdPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useOffscreenWindows();
    std::string error;
    render::WindowConfig config;
    config.vsync = false;
    config.msaaSamples = 0;
    window_ = render::Window::create(config, &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // window unchecked.
    ASSERT_NE(window_, nullptr) << error;
    const std::filesystem::path fonts = std::filesystem::path(RIDGEWAY_CONTENT_DIR) / "fonts";
    ASSERT_TRUE(drawer_.init(UiFonts{fonts / "DejaVuSans-Bold.ttf", fonts / "DejaVuSans.ttf"}, &error)) << error;
    // The clock starts at 100, and later ticks count from there: 102.5 is two and a half seconds
    // into an advert presented now.
    screen_.tick(100.0);
  }
  void TearDown() override {
    painter_.reset();
    window_.reset();
  }
  render::Image draw(const char* name) {
    const glm::ivec2 size = window_->drawableSize();
    drawer_.begin(size);
    // The known grey goes down first and the drawer's frame is ended before the painter runs, so
    // whatever differs from it in the picture was painted by the adverts.
    drawer_.rect({0, 0, 1280, 720}, kBackground);
    drawer_.end();
    painter_->paint(screen_, size);
    render::Image image = render::readFramebuffer(size);
    std::string error;
    // EXPECT rather than ASSERT: a picture that cannot be saved fails the test, but the image is
    // still returned and measured.
    EXPECT_TRUE(render::writePng(image, std::string("ad-") + name + ".png", &error)) << error;
    return image;
  }
  // Pixels of a rectangle that are not the background.
  static int painted(const render::Image& image, glm::ivec4 r) {
    // In r, x and y are the top left corner, z is the width and w the height.
    int count = 0;
    for (int y = r.y; y < r.y + r.w; ++y) {
      for (int x = r.x; x < r.x + r.z; ++x) {
        const glm::u8vec4 p = image.at(x, y);
        // The three channel differences are added up and must exceed 12, so (55, 55, 55) still
        // counts as background and (56, 55, 55) does not.
        count += std::abs(int(p.r) - 51) + std::abs(int(p.g) - 51) + std::abs(int(p.b) - 51) > 12;
      }
    }
    return count;
  }
  void banner(ads::AdSize size, ads::AdPosition position, size_t promotion) {
    ads::OnScreenBanner b;
    b.id = screen_.newId();
    b.size = size;
    b.position = position;
    b.promotion = promotions().at(promotion);
    screen_.putBanner(b);
  }
  void fullScreen(ads::FullScreenKind kind, ads::NetworkId network, size_t promotion) {
    ads::FullScreenAdvert a;
    a.kind = kind;
    a.network = network;
    a.promotion = promotions().at(promotion);
    screen_.present(a);
  }
  static const ads::HouseAdverts& promotions() {
    // Loaded on the first call and then shared by the later tests in the same process.
    static const ads::HouseAdverts adverts = [] {
      std::string error;
      return ads::HouseAdverts::load(RIDGEWAY_CONTENT_DIR, &error);
    }();
    return adverts;
  }

  std::unique_ptr<render::Window> window_;
  // Members are initialised in the order they are declared, so drawer_ has to stay above painter_
  // and queue_ above screen_, which are built from them.
  UiDrawer drawer_;
  std::unique_ptr<AdPainter> painter_ = std::make_unique<AdPainter>(drawer_);
  ads::DueQueue queue_;
  ads::AdScreen screen_{queue_};
};

TEST_F(AdPainterTest, BannersDrawInsideTheirRectanglesOnly) {
  banner(ads::AdSize::Banner, ads::AdPosition::Top, 0);
  banner(ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft, 1);
  const render::Image image = draw("banners");
  // The banner starts at x = 480 and the measured area is set in by 10 from its edges. Nine tenths
  // of it, 8100 of 9000 pixels, must be painted, which leaves room for artwork close to the
  // background grey.
  EXPECT_GT(painted(image, {480 + 10, 10, 300, 30}), 300 * 30 * 9 / 10);
  EXPECT_GT(painted(image, {10, 480, 280, 230}), 280 * 230 * 9 / 10);
  // Beside them the frame is as it was (shadows reach a few pixels out).
  EXPECT_EQ(painted(image, {820, 80, 400, 300}), 0);
  EXPECT_EQ(painted(image, {330, 200, 140, 200}), 0);
}

TEST_F(AdPainterTest, AnInterstitialCoversTheWindowAndItsCloseButtonComesLater) {
  fullScreen(ads::FullScreenKind::Interstitial, ads::NetworkId::Kestrel, 3);
  const render::Image before = draw("interstitial-opening");
  EXPECT_GT(painted(before, {0, 0, 1280, 720}), 1280 * 720 * 95 / 100);
  // Only the clock moves between the two pictures, so a difference inside the button's rectangle
  // comes from the time passed.
  screen_.tick(100.0 + ads::AdScreen::kCloseButtonSeconds);
  const render::Image after = draw("interstitial");
  const glm::vec4 close = ads::AdScreen::closeButtonRect({0, 0, 1280, 720});
  int changed = 0;
  for (int y = int(close.y); y < int(close.y + close.w); ++y) {
    for (int x = int(close.x); x < int(close.x + close.z); ++x) changed += before.at(x, y) != after.at(x, y);
  }
  EXPECT_GT(changed, 400) << "the close button appeared";
}

TEST_F(AdPainterTest, ARewardedVideosProgressBarGrowsAsItPlays) {
  fullScreen(ads::FullScreenKind::RewardedVideo, ads::NetworkId::Vexa, 1);
  screen_.tick(101.0);
  const render::Image early = draw("rewarded-early");
  screen_.tick(102.5);
  const render::Image middle = draw("rewarded-video");
  // The bar runs along the bottom; gold reaches further at the later moment.
  auto goldUntil = [](const render::Image& image) {
    // Stays 0 when the row holds no gold at all, which fails both checks below.
    int last = 0;
    for (int x = 40; x < 1240; ++x) {
      const glm::u8vec4 p = image.at(x, 697);
      // Gold is strong red and green with little blue. Keeping the rightmost match means gaps in
      // the gold further left do no harm.
      if (p.r > 200 && p.g > 150 && p.b < 120) last = x;
    }
    return last;
  };
  // One second of a five second video is 0.2 of the 1200 pixel bar, so gold should end near 40 +
  // 240 = 280; at 2.5 seconds it should end near 640. The 12 pixels allowed are a hundredth of the
  // bar.
  EXPECT_NEAR(goldUntil(early), 40 + 1200 * 0.2, 12);
  EXPECT_NEAR(goldUntil(middle), 40 + 1200 * 0.5, 12);
  // Six seconds in, past the video's end. This state is drawn and saved without measuring its
  // pixels.
  screen_.tick(106.0);
  draw("rewarded-earned");
}

}  // namespace
}  // namespace rw::ui
