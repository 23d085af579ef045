/*
 * Keeps banners and full-screen adverts in two lists whose last element is on top, and turns time
 * and taps into callbacks. tick() sets the clock that the buttons, the countdown and new adverts
 * are measured by, so without it no close button appears and no video plays out. tap() goes
 * through close() and skip(), which take the top advert off in end(). No callback is called
 * directly here: each is queued as due at the current time.
 */
#include "platform/services/ads/ad_screen.h"

#include <algorithm>
#include <cmath>

namespace rw::ads {

namespace {

// The rectangle is x, y, width, height. Its right and bottom edges are outside, so two that touch
// never both hold a point.
bool inside(glm::vec4 r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }

}  // namespace

const char* networkKey(NetworkId network) {
  switch (network) {
    case NetworkId::Pylon: return "pylon";
    case NetworkId::Vexa: return "vexa";
    case NetworkId::Kestrel: return "kestrel";
  }
  return "?";
}

const char* networkBrand(NetworkId network) {
  switch (network) {
    case NetworkId::Pylon: return "Pylon Ads";
    case NetworkId::Vexa: return "Vexa";
    case NetworkId::Kestrel: return "Kestrel";
  }
  return "?";
}

const char* advertName(NetworkId network, FullScreenKind kind) {
  const bool video = kind == FullScreenKind::RewardedVideo;
  switch (network) {
    case NetworkId::Pylon: return video ? "PYLONREWARDEDVIDEO" : "PYLONINTERSTITIAL";
    case NetworkId::Vexa: return video ? "VEXAADSREWARDEDVIDEO" : "VEXAADS";
    case NetworkId::Kestrel: return video ? "KESTRELREWARDEDVIDEO" : "KESTRELINTERSTITIAL";
  }
  return "?";
}

// ---------------------------------------------------------------- time

void AdScreen::tick(double nowSeconds) {
  now_ = nowSeconds;
  for (auto& a : fullScreen_) {
    // Goes through the whole stack, so a video covered by another advert plays on. Shown at 10.0
    // s, it counts as watched on the first tick at 15.0 s or later; the flag keeps onWatched from
    // being queued again.
    if (a.kind == FullScreenKind::RewardedVideo && !a.watched && now_ - a.shownAt >= kVideoSeconds) {
      a.watched = true;
      deliver(a.onWatched);
    }
  }
}

void AdScreen::deliver(std::function<void()> what) {
  // An empty callback is dropped here, because calling an empty std::function throws. Those queued
  // at the same time keep their order of queueing.
  if (what) deliveries_.at(now_, std::move(what));
}

// ---------------------------------------------------------------- banners

void AdScreen::putBanner(OnScreenBanner banner) {
  // Removing the old entry first keeps ids unique, and means that an updated banner also moves to
  // the top.
  takeBanner(banner.id);
  banners_.push_back(std::move(banner));
}

void AdScreen::takeBanner(uint64_t id) {
  std::erase_if(banners_, [id](const OnScreenBanner& b) { return b.id == id; });
}

bool AdScreen::bannerShown(uint64_t id) const {
  return std::any_of(banners_.begin(), banners_.end(), [id](const OnScreenBanner& b) { return b.id == id; });
}

// ---------------------------------------------------------------- full-screen adverts

uint64_t AdScreen::present(FullScreenAdvert advert) {
  // The id, start time and watched flag are set here, whatever the caller filled in. Ids come from
  // the same counter as newId().
  advert.id = newId();
  advert.shownAt = now_;
  advert.watched = false;
  fullScreen_.push_back(std::move(advert));
  return fullScreen_.back().id;
}

double AdScreen::shownSeconds() const { return top() ? now_ - top()->shownAt : 0.0; }

bool AdScreen::closeButtonShown() const {
  const FullScreenAdvert* a = top();
  if (!a) return false;
  if (a->kind == FullScreenKind::RewardedVideo) return a->watched;
  return shownSeconds() >= kCloseButtonSeconds;
}

bool AdScreen::skipButtonShown() const {
  const FullScreenAdvert* a = top();
  return a && a->kind == FullScreenKind::RewardedVideo && !a->watched;
}

double AdScreen::videoProgress() const {
  const FullScreenAdvert* a = top();
  if (!a || a->kind != FullScreenKind::RewardedVideo) return 0.0;
  if (a->watched) return 1.0;
  return std::clamp(shownSeconds() / kVideoSeconds, 0.0, 1.0);
}

int AdScreen::videoSecondsLeft() const {
  const FullScreenAdvert* a = top();
  if (!a || a->kind != FullScreenKind::RewardedVideo || a->watched) return 0;
  // The small slack absorbs rounding: 3.0000000001 s left would otherwise show as 4. With 0.5 s
  // played, 4.5 s are left and 5 is shown.
  return std::max(0, static_cast<int>(std::ceil(kVideoSeconds - shownSeconds() - 1e-9)));
}

// Needs a non-empty stack, which callers check first. Pointers from top() to this advert are
// invalid afterwards.
void AdScreen::end(AdEnd how) {
  FullScreenAdvert gone = std::move(fullScreen_.back());
  fullScreen_.pop_back();
  // The queued closure owns onEnd, since the advert itself is gone by the time it runs.
  if (gone.onEnd) deliver([onEnd = std::move(gone.onEnd), how] { onEnd(how); });
}

bool AdScreen::close(std::string* why) {
  const FullScreenAdvert* a = top();
  if (!a) {
    *why = "no advert is being shown";
    return false;
  }
  // A rewarded video can be closed at any moment, but before its end that counts as Skipped. Only
  // interstitials are held back until their button shows.
  if (a->kind == FullScreenKind::RewardedVideo) {
    end(a->watched ? AdEnd::Closed : AdEnd::Skipped);
    return true;
  }
  if (!closeButtonShown()) {
    *why = "the interstitial's close button is not shown yet (it appears " + std::to_string(int(kCloseButtonSeconds)) +
           " s after the advert)";
    return false;
  }
  end(AdEnd::Closed);
  return true;
}

bool AdScreen::skip(std::string* why) {
  const FullScreenAdvert* a = top();
  if (!a || a->kind != FullScreenKind::RewardedVideo) {
    *why = a ? "the advert being shown is an interstitial, not a rewarded video" : "no advert is being shown";
    return false;
  }
  if (a->watched) {
    *why = "the rewarded video has already played to its end; close it instead";
    return false;
  }
  end(AdEnd::Skipped);
  return true;
}

bool AdScreen::finish(std::string* why) {
  FullScreenAdvert* a = fullScreen_.empty() ? nullptr : &fullScreen_.back();
  if (!a || a->kind != FullScreenKind::RewardedVideo) {
    *why = a ? "the advert being shown is an interstitial, not a rewarded video" : "no advert is being shown";
    return false;
  }
  // onWatched is queued before end() queues onEnd, so the network hears of the watched video
  // before its closing. If tick() has already marked it, nothing is queued twice.
  if (!a->watched) {
    a->watched = true;
    deliver(a->onWatched);
  }
  end(AdEnd::Closed);
  return true;
}

bool AdScreen::abandon(std::string* why) {
  if (!top()) {
    *why = "no advert is being shown";
    return false;
  }
  end(AdEnd::Abandoned);
  return true;
}

// ---------------------------------------------------------------- taps

bool AdScreen::takesTapAt(glm::vec2 point, glm::vec4 visible) const {
  if (top()) return true;
  return std::any_of(banners_.begin(), banners_.end(),
                     [&](const OnScreenBanner& b) { return inside(bannerRect(b.size, b.position, visible), point); });
}

bool AdScreen::tap(glm::vec2 point, glm::vec4 visible) {
  // A full-screen advert takes every tap, so banners beneath it get none. A tap that misses its
  // visible button counts as a click on the advert.
  if (const FullScreenAdvert* a = top()) {
    std::string why;
    // The two button rectangles overlap, but the buttons are never shown together: for a video,
    // one needs watched to be true and the other false.
    if (closeButtonShown() && inside(closeButtonRect(visible), point)) close(&why);
    else if (skipButtonShown() && inside(skipButtonRect(visible), point)) skip(&why);
    else deliver(a->onClick);
    return true;
  }
  // Walks from the newest banner back, so where banners overlap the one on top gets the tap.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if (inside(bannerRect(it->size, it->position, visible), point)) {
      deliver(it->onClick);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- layout

glm::vec4 AdScreen::bannerRect(AdSize size, AdPosition position, glm::vec4 visible) {
  const glm::vec2 s = size == AdSize::Banner ? kBannerSize : kRectangleSize;
  // The right and bottom values already have the banner's size taken off. On the full 1280 x 720
  // layout a 320 x 50 banner at BottomRight starts at (960, 670), and at Top it starts at (480,
  // 0).
  const float left = visible.x, right = visible.x + visible.z - s.x, midX = visible.x + (visible.z - s.x) * 0.5f;
  const float top = visible.y, bottom = visible.y + visible.w - s.y, midY = visible.y + (visible.w - s.y) * 0.5f;
  switch (position) {
    case AdPosition::Top: return {midX, top, s.x, s.y};
    case AdPosition::Bottom: return {midX, bottom, s.x, s.y};
    case AdPosition::TopLeft: return {left, top, s.x, s.y};
    case AdPosition::TopRight: return {right, top, s.x, s.y};
    case AdPosition::BottomLeft: return {left, bottom, s.x, s.y};
    case AdPosition::BottomRight: return {right, bottom, s.x, s.y};
    case AdPosition::Center: return {midX, midY, s.x, s.y};
  }
  return {midX, top, s.x, s.y};
}

// 88 is the 64 width plus a margin of 24 from the right edge. On the full layout it spans x 1192
// to 1256 and y 24 to 88.
glm::vec4 AdScreen::closeButtonRect(glm::vec4 v) { return {v.x + v.z - 88.0f, v.y + 24.0f, 64.0f, 64.0f}; }

// Shares the close button's right margin (190 + 24 = 214) and its vertical middle, 56 below the
// top.
glm::vec4 AdScreen::skipButtonRect(glm::vec4 v) { return {v.x + v.z - 214.0f, v.y + 28.0f, 190.0f, 56.0f}; }

glm::vec4 AdScreen::cardRect(glm::vec4 v) {
  const glm::vec2 size{880.0f, 520.0f};
  // Centred, then lowered by 10: on the full layout the card starts at (200, 110).
  return {v.x + (v.z - size.x) * 0.5f, v.y + (v.w - size.y) * 0.5f + 10.0f, size.x, size.y};
}

glm::vec4 AdScreen::actionButtonRect(glm::vec4 v) {
  const glm::vec4 card = cardRect(v);
  // Placed relative to the card, so it moves along with it: it starts 10 right of the card's
  // middle, at (650, 506) on the full layout.
  return {card.x + card.z * 0.5f + 10.0f, card.y + card.w - 124.0f, 360.0f, 72.0f};
}

}  // namespace rw::ads
