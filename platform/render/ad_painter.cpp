/*
 * Draws the adverts of an AdScreen: banners first, then at most one full-screen advert over them.
 * paint opens the one drawing pass on d_ and hands the visible part of the layout to the painter
 * of each format, which places its parts relative to that rectangle or to one AdScreen derives
 * from it. Rectangles are vec4 values holding x, y, width and height, with y growing downwards.
 * The pictures all come from art, which works out its motion from the time it is given, so no
 * animation state is kept between frames.
 */
#include "platform/render/ad_painter.h"

// [Helpers] colours and small shapes
// [Paint] banners under the full-screen advert
// [Formats] banner, interstitial, rewarded video
// [Art] the promotions' pictures

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/services/ads/ad_screen.h"
#include "platform/render/ui_draw.h"
#include "platform/render/ui_sprites.h"

namespace rw::ui {
namespace {

// ---- [Helpers]

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.06f, 0.07f, 0.10f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.22f, 1.0f};

// Clamping lets factors above 1 brighten without leaving the colour range; alpha is kept. Gold
// scaled by 0.5 gives 0.5, 0.4, 0.11.
glm::vec4 scaled(glm::vec4 c, float f) { return {glm::clamp(glm::vec3(c) * f, 0.0f, 1.0f), c.a}; }
// A t of 0 gives c and 1 gives the rgb of `to`; the alpha is c's either way.
glm::vec4 toward(glm::vec4 c, glm::vec4 to, float t) { return {glm::mix(glm::vec3(c), glm::vec3(to), t), c.a}; }
// Replaces the alpha rather than multiplying it, so a colour that was already translucent loses
// its old value.
glm::vec4 faded(glm::vec4 c, float a) { return {glm::vec3(c), a}; }

}  // namespace

// ---- [Paint]

void AdPainter::paint(const ads::AdScreen& screen, glm::ivec2 framebuffer) {
  // With nothing to show, return before begin, so no pass is opened that would need its end.
  if (screen.banners().empty() && !screen.top()) return;
  d_.begin(framebuffer, ads::AdScreen::kLayoutSize);
  const glm::vec4 visible = d_.viewport().visibleLogicalRect();
  // Drawing order is stacking order: a later banner covers an earlier one, and the full-screen
  // advert below covers them all.
  for (size_t i = 0; i < screen.banners().size(); ++i) banner(screen, i, visible);
  if (const ads::FullScreenAdvert* top = screen.top()) {
    if (top->kind == ads::FullScreenKind::RewardedVideo) rewardedVideo(screen, visible);
    else interstitial(screen, visible);
  }
  d_.end();
}

// `at` is the top left corner of the pill. The pill grows with the measured text and everything
// else scales with size: at size 10 it is 14.5 high, 9 wider than its text, and the brand starts 5
// to its right.
void AdPainter::badge(glm::vec2 at, const char* brand, float size) {
  const glm::vec2 adSize = d_.measure(size, "AD");
  const glm::vec4 pill{at.x, at.y, adSize.x + size * 0.9f, size * 1.45f};
  d_.rect(pill, kGold, pill.w * 0.2f);
  d_.textInRect(pill, size, kInk, "AD");
  d_.text({pill.x + pill.z + size * 0.5f, at.y + size * 0.12f}, size, faded(kWhite, 0.85f), brand, Align::Left,
          FontWeight::Regular);
}

// Expects a square: the radius comes from the width alone. At 60 wide the disc has radius 30 and
// the cross reaches 12 from the centre along each axis.
void AdPainter::closeButton(glm::vec4 r) {
  const glm::vec2 c{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  d_.shadow(r, r.z * 0.5f, 10.0f, {0, 0, 0, 0.45f});
  d_.circle(c, r.z * 0.5f, {0.12f, 0.13f, 0.17f, 0.95f});
  d_.ring(c, r.z * 0.5f - 1.5f, faded(kWhite, 0.7f), 2.0f);
  const float k = r.z * 0.2f;
  d_.line({c.x - k, c.y - k}, {c.x + k, c.y + k}, kWhite, 4.0f);
  d_.line({c.x - k, c.y + k}, {c.x + k, c.y - k}, kWhite, 4.0f);
}

// ---- [Formats]

void AdPainter::banner(const ads::AdScreen& screen, size_t index, glm::vec4 visible) {
  const ads::OnScreenBanner& b = screen.banners()[index];
  const glm::vec4 r = ads::AdScreen::bannerRect(b.size, b.position, visible);
  const ads::Promotion& p = b.promotion;
  d_.shadow(r, 6.0f, 8.0f, {0, 0, 0, 0.35f});
  d_.gradientRect(r, toward(p.colour, kWhite, 0.15f), scaled(p.colour, 0.62f), 6.0f);
  d_.rectOutline(r, faded(kWhite, 0.35f), 1.5f, 6.0f);
  // This size is a single row with the picture on the left; the text starts at 76, which is the
  // picture's 6 + 62 plus a gap of 8. The other sizes stack their parts below.
  if (b.size == ads::AdSize::Banner) {
    art(p, {r.x + 6, r.y + 5, 62, 40}, screen.now());
    d_.text({r.x + 76, r.y + 6}, 18, kWhite, p.title);
    d_.text({r.x + 76, r.y + 28}, 12, faded(kWhite, 0.9f), p.tagline, Align::Left, FontWeight::Regular);
    badge({r.x + r.z - 30, r.y + 4}, "", 9);
    return;
  }
  art(p, {r.x + 10, r.y + 30, r.z - 20, 110}, screen.now());
  badge({r.x + 10, r.y + 8}, ads::networkBrand(b.network), 11);
  d_.textInRect({r.x, r.y + 146, r.z, 32}, 26, kWhite, p.title);
  d_.textInRect({r.x + 8, r.y + 178, r.z - 16, 20}, 13, faded(kWhite, 0.9f), p.tagline, Align::Center,
                FontWeight::Regular);
  // Measured from the bottom edge, unlike the parts above it: 46 up and 34 high leaves a margin of
  // 12. The corner radius of 17 is half the height, which makes round ends.
  const glm::vec4 action{r.x + 40, r.y + r.w - 46, r.z - 80, 34};
  d_.rect(action, kWhite, 17);
  d_.textInRect(action, 15, scaled(p.colour, 0.7f), p.action);
}

void AdPainter::interstitial(const ads::AdScreen& screen, glm::vec4 visible) {
  // The dereference relies on paint, which comes here only when top() is not null; the same holds
  // for rewardedVideo.
  const ads::FullScreenAdvert& a = *screen.top();
  const ads::Promotion& p = a.promotion;
  d_.rect(visible, {0.02f, 0.03f, 0.05f, 0.94f});
  const glm::vec4 card = ads::AdScreen::cardRect(visible);
  d_.shadow(card, 26, 30, {0, 0, 0, 0.6f});
  d_.gradientRect(card, toward(p.colour, kWhite, 0.1f), scaled(p.colour, 0.5f), 26);
  art(p, {card.x + 40, card.y + 40, card.z * 0.5f - 50, card.w - 80}, screen.now());
  // The card is split down the middle with 10 free on each side of the split. On a card 1000 wide
  // the picture spans 40 to 490 and the text 510 to 960.
  const float textX = card.x + card.z * 0.5f + 10, textW = card.z * 0.5f - 50;
  d_.text({textX, card.y + 90}, 54, kWhite, p.title, Align::Left, FontWeight::Bold, textW);
  d_.text({textX, card.y + 170}, 24, faded(kWhite, 0.92f), p.tagline, Align::Left, FontWeight::Regular, textW);
  const glm::vec4 action = ads::AdScreen::actionButtonRect(visible);
  d_.shadow(action, 36, 10, {0, 0, 0, 0.35f});
  d_.rect(action, kWhite, 36);
  d_.textInRect(action, 26, scaled(p.colour, 0.65f), p.action);
  badge({visible.x + 28, visible.y + 34}, ads::networkBrand(a.network), 16);

  const glm::vec4 close = ads::AdScreen::closeButtonRect(visible);
  if (screen.closeButtonShown()) {
    closeButton(close);
    return;
  }
  // Until the button may show, a ring fills where it will be.
  const glm::vec2 c{close.x + close.z * 0.5f, close.y + close.w * 0.5f};
  // Clamped so that the arc never passes a full turn; halfway through the wait t is 0.5.
  const float t = float(std::clamp(screen.shownSeconds() / ads::AdScreen::kCloseButtonSeconds, 0.0, 1.0));
  d_.ring(c, close.z * 0.32f, faded(kWhite, 0.25f), 3.0f);
  // The angles are radians: the arc starts a quarter turn before zero, at the top of the ring, and
  // 6.2832 is a full turn.
  d_.arc(c, close.z * 0.32f, -1.5708f, -1.5708f + t * 6.2832f, faded(kWhite, 0.85f), 3.0f);
}

void AdPainter::rewardedVideo(const ads::AdScreen& screen, glm::vec4 visible) {
  const ads::FullScreenAdvert& a = *screen.top();
  const ads::Promotion& p = a.promotion;
  d_.gradientRect(visible, scaled(p.colour, 0.85f), scaled(p.colour, 0.28f));
  // The video: the promotion's picture filling the screen, moving as it plays.
  const glm::vec4 stage{visible.x + visible.z * 0.5f - 420, visible.y + 110, 840, 440};
  // Runs on the time since the advert appeared, not on now() as in the other formats, so the
  // picture starts its motion from zero.
  art(p, stage, screen.shownSeconds());
  d_.textInRect({visible.x, stage.y + stage.w + 8, visible.z, 56}, 46, kWhite, p.title);
  d_.textInRect({visible.x, stage.y + stage.w + 62, visible.z, 30}, 22, faded(kWhite, 0.9f), p.tagline,
                Align::Center, FontWeight::Regular);
  badge({visible.x + 28, visible.y + 34}, ads::networkBrand(a.network), 16);

  const float progress = float(screen.videoProgress());
  const glm::vec4 bar{visible.x + 40, visible.y + visible.w - 26, visible.z - 80, 8};
  d_.rect(bar, faded(kWhite, 0.25f), 4);
  // The fill is the bar's width times the progress, which has to lie in 0 to 1 to stay inside:
  // 0.25 of a bar 1120 wide fills 280.
  d_.rect({bar.x, bar.y, bar.z * progress, bar.w}, kGold, 4);

  // Chooses between two exclusive states: countdown with skip button, or the earned panel with
  // close button. The return keeps them from being drawn together.
  if (screen.skipButtonShown()) {
    const std::string left = "Reward in " + std::to_string(screen.videoSecondsLeft()) + " s";
    d_.text({visible.x + 28, visible.y + 66}, 24, kWhite, left, Align::Left, FontWeight::Bold);
    const glm::vec4 skip = ads::AdScreen::skipButtonRect(visible);
    d_.rect(skip, {0, 0, 0, 0.55f}, 28);
    d_.rectOutline(skip, faded(kWhite, 0.6f), 2, 28);
    // The label gives up 44 of the width to make room for the arrow, which spans 66 to 38 from the
    // right edge.
    d_.textInRect({skip.x, skip.y, skip.z - 44, skip.w}, 22, kWhite, "SKIP");
    drawSprite(d_, "arrow", {skip.x + skip.z - 66, skip.y + 14, 28, 28}, kWhite);
    return;
  }
  const glm::vec4 earned{visible.x + visible.z * 0.5f - 260, stage.y + stage.w * 0.5f - 50, 520, 100};
  d_.shadow(earned, 24, 16, {0, 0, 0, 0.5f});
  d_.rect(earned, {0.08f, 0.09f, 0.13f, 0.94f}, 24);
  drawSprite(d_, "coin", {earned.x + 24, earned.y + 18, 64, 64}, kWhite);
  d_.text({earned.x + 104, earned.y + 18}, 30, kGold, "REWARD EARNED");
  d_.text({earned.x + 104, earned.y + 56}, 20, kWhite, "Close the video to carry on", Align::Left,
          FontWeight::Regular);
  closeButton(ads::AdScreen::closeButtonRect(visible));
}

// ---- [Art]

void AdPainter::art(const ads::Promotion& p, glm::vec4 r, double time) {
  // Needed because shapes run past r on purpose, such as the nearer hill ending at 1.1 of the
  // width. Each branch must reach popClip at the end, so do not return early from here.
  d_.pushClip(r);
  const glm::vec4 sky = toward(p.colour, {0.52f, 0.76f, 1.0f, 1.0f}, 0.8f);
  d_.gradientRect(r, sky, toward(sky, kWhite, 0.5f), std::min(r.z, r.w) * 0.08f);
  const float ground = r.y + r.w * 0.72f;
  const glm::vec4 grass{0.22f, 0.55f, 0.28f, 1.0f};
  const std::array<glm::vec2, 4> far{glm::vec2{r.x, ground}, {r.x + r.z * 0.35f, r.y + r.w * 0.38f},
                                     {r.x + r.z * 0.7f, ground}, {r.x, ground}};
  // Only the first three points are passed; the fourth repeats the first.
  d_.convexPolygon(std::span(far.data(), 3), scaled(grass, 0.8f));
  const std::array<glm::vec2, 3> near{glm::vec2{r.x + r.z * 0.4f, ground}, {r.x + r.z * 0.78f, r.y + r.w * 0.45f},
                                      {r.x + r.z * 1.1f, ground}};
  d_.convexPolygon(near, grass);
  d_.rect({r.x, ground, r.z, r.y + r.w - ground}, scaled(grass, 0.7f));
  // In a picture 100 high the ground starts at 72 and the lane lies at 72 + 28 * 0.45 = 84.6.
  const float lane = ground + (r.y + r.w - ground) * 0.45f;
  // Runs from 0 up to 1 every four seconds and starts again: at 5 seconds it is 0.25.
  const float slide = float(std::fmod(time * 0.25, 1.0));

  if (p.art == "road" || p.art == "hills") {
    d_.rect({r.x, lane - r.w * 0.05f, r.z, r.w * 0.1f}, {0.18f, 0.19f, 0.22f, 1});
    for (int i = 0; i < 6; ++i) {
      // Six lane marks a fifth of the width apart drift left by one gap per cycle, so the restart
      // of slide does not show. Adding the width keeps fmod's operand positive, and wrapping at
      // 1.2 widths moves the jump outside the clip. With width 100 and slide 0 the marks start at
      // 90, -10, 10, 30, 50 and 70.
      const float x = r.x + std::fmod(i * r.z / 5.0f - slide * r.z / 5.0f + r.z, r.z * 1.2f) - r.z * 0.1f;
      d_.rect({x, lane - r.w * 0.006f, r.z * 0.06f, r.w * 0.012f}, {0.95f, 0.95f, 0.9f, 1});
    }
    const float carW = std::min(r.z * 0.3f, r.w * 0.75f);
    // For "road" the car crosses from 0.05 to 0.65 of the width and jumps back; for "hills" it
    // stays centred and only the marks move.
    const float carX = p.art == "road" ? r.x + r.z * (0.05f + 0.6f * slide) : r.x + r.z * 0.5f - carW * 0.5f;
    drawSprite(d_, "car", {carX, lane - carW * 0.72f, carW, carW}, toward(p.colour, kWhite, 0.2f));
  } else if (p.art == "ramp") {
    const std::array<glm::vec2, 3> ramp{glm::vec2{r.x + r.z * 0.15f, lane}, {r.x + r.z * 0.5f, lane},
                                        {r.x + r.z * 0.5f, lane - r.w * 0.25f}};
    d_.convexPolygon(ramp, {0.95f, 0.62f, 0.2f, 1});
    // Half a sine wave: 0 at both ends of the cycle and 1 in the middle, where the car is lifted
    // by 0.3 of the height.
    const float jump = float(std::sin(slide * 3.14159));
    const float carW = std::min(r.z * 0.24f, r.w * 0.6f);
    drawSprite(d_, "car", {r.x + r.z * (0.3f + 0.35f * slide), lane - carW * 0.75f - jump * r.w * 0.3f, carW, carW},
               kWhite);
    const glm::vec4 balls[] = {{0.9f, 0.25f, 0.25f, 1}, {0.25f, 0.55f, 0.95f, 1}, {0.98f, 0.85f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i)
      d_.circle({r.x + r.z * (0.68f + 0.1f * i), lane - r.w * 0.05f}, r.w * 0.05f, balls[i]);
    for (int i = 0; i < 2; ++i) {
      const glm::vec2 c{r.x + r.z * (0.75f + 0.12f * i), r.y + r.w * (0.2f + 0.05f * std::sin(time * 2 + i))};
      d_.circle(c, r.w * 0.06f, i ? glm::vec4{0.95f, 0.3f, 0.6f, 1} : glm::vec4{0.3f, 0.8f, 0.95f, 1});
      d_.line({c.x, c.y + r.w * 0.06f}, {c.x, c.y + r.w * 0.16f}, faded(kWhite, 0.8f), 1.5f);
    }
  } else {
    // A sprite on a turntable: the vehicles, the trophy, the coins.
    const float s = std::min(r.z, r.w) * 0.62f;
    const glm::vec2 c{r.x + r.z * 0.5f, r.y + r.w * 0.52f};
    // Drawn before the sprite so that it lies underneath, and without the bob, so the sprite seems
    // to hover over it.
    d_.rect({c.x - s * 0.45f, c.y + s * 0.3f, s * 0.9f, s * 0.14f}, faded(kInk, 0.35f), s * 0.07f);
    const float bob = float(std::sin(time * 2.0)) * s * 0.03f;
    // An art name that is no sprite falls back to the car, which is also the one sprite tinted
    // with the promotion's colour.
    const std::string sprite = isSprite(p.art) ? p.art : "car";
    drawSprite(d_, sprite, {c.x - s * 0.5f, c.y - s * 0.5f + bob, s, s},
               sprite == "car" ? toward(p.colour, kWhite, 0.1f) : kWhite);
    for (int i = 0; i < 5; ++i) {
      // 1.2566 is a fifth of a full turn, which spaces the five stars evenly; at 0.6 radians a
      // second an orbit takes about 10.5 seconds.
      const float ang = float(time * 0.6 + i * 1.2566);
      // The orbit is flattened, 0.7 across against 0.45 down, and the 8 taken off centres each
      // star of 16 on it.
      drawSprite(d_, "star", {c.x + std::cos(ang) * s * 0.7f - 8, c.y + std::sin(ang) * s * 0.45f - 8, 16, 16},
                 faded(kGold, 0.9f));
    }
  }
  d_.popClip();
}

}  // namespace rw::ui
