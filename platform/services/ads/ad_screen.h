#pragma once
// What the local advert networks have on screen: banners at their positions
// and a stack of full-screen adverts (interstitials and rewarded videos), the
// newest on top. Places everything on the 1280 x 720 layout, anchored to the
// edges of what the window shows; takes the taps that land on an advert;
// plays the rewarded videos' countdown in real time. The window draws it
// (ad_painter.h); headless runs read it.
//
// How an advert leaves the screen reaches its network through the delivery
// queue, so the game hears of it inside the engine's frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/services/ads/due_queue.h"
#include "platform/services/ads/house_adverts.h"
#include "platform/services/ads/pylon_sdk.h"

namespace rw::ads {

enum class NetworkId { Pylon, Vexa, Kestrel };
constexpr int kNetworkCount = 3;
// "pylon", "vexa", "kestrel".
const char* networkKey(NetworkId network);
// The name on the network's adverts: "Pylon Ads", "Vexa", "Kestrel".
const char* networkBrand(NetworkId network);

enum class FullScreenKind { Interstitial, RewardedVideo };
// The network and format as advert sequences name them: "PYLONINTERSTITIAL",
// "VEXAADSREWARDEDVIDEO", ...
const char* advertName(NetworkId network, FullScreenKind kind);

// How a full-screen advert left the screen.
enum class AdEnd {
  Closed,     // closed with its button (a rewarded video: after it was watched to the end)
  Skipped,    // a rewarded video closed or skipped before its end
  Abandoned,  // taken away without being closed (its activity went)
};

struct OnScreenBanner {
  uint64_t id = 0;
  NetworkId network = NetworkId::Pylon;
  std::string adUnitId;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Top;
  Promotion promotion;
  std::function<void()> onClick;
};

struct FullScreenAdvert {
  uint64_t id = 0;
  NetworkId network = NetworkId::Pylon;
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string placement;  // the network's own name for it, if it has one
  Promotion promotion;
  double shownAt = 0;
  bool watched = false;  // a rewarded video that has played to its end
  std::function<void()> onWatched;
  std::function<void()> onClick;
  std::function<void(AdEnd)> onEnd;
};

class AdScreen {
 public:
  static constexpr glm::vec2 kLayoutSize{1280.0f, 720.0f};
  static constexpr glm::vec2 kBannerSize{320.0f, 50.0f};
  static constexpr glm::vec2 kRectangleSize{300.0f, 250.0f};
  static constexpr double kCloseButtonSeconds = 2.0;  // an interstitial's close button appears after this
  static constexpr double kVideoSeconds = 5.0;        // a rewarded video's length

  explicit AdScreen(DueQueue& deliveries) : deliveries_(deliveries) {}

  // --- time: real seconds, advanced by the networks each frame
  void tick(double nowSeconds);
  double now() const { return now_; }

  // --- banners
  uint64_t newId() { return ++lastId_; }
  // Puts the banner on screen (or updates it, by id); the newest is on top.
  void putBanner(OnScreenBanner banner);
  void takeBanner(uint64_t id);
  bool bannerShown(uint64_t id) const;
  const std::vector<OnScreenBanner>& banners() const { return banners_; }

  // --- full-screen adverts
  uint64_t present(FullScreenAdvert advert);
  const FullScreenAdvert* top() const { return fullScreen_.empty() ? nullptr : &fullScreen_.back(); }
  const std::vector<FullScreenAdvert>& fullScreen() const { return fullScreen_; }
  bool closeButtonShown() const;
  bool skipButtonShown() const;
  // Seconds since the top advert appeared, and for a rewarded video how much has played (0..1).
  double shownSeconds() const;
  double videoProgress() const;
  int videoSecondsLeft() const;  // whole seconds, rounded up, as the countdown shows them

  // What the player does with the top advert. Each returns false, saying why,
  // when there is no such advert or its button is not shown.
  bool close(std::string* why);
  bool skip(std::string* why);
  // Plays the top rewarded video to its end at once, then closes it.
  bool finish(std::string* why);
  // The top advert goes without being closed.
  bool abandon(std::string* why);

  // --- taps, in layout units; `visible` is the part of the layout the window shows (x, y, w, h).
  // True when an advert took the tap: anywhere while a full-screen advert is
  // shown, else on a banner's own rectangle.
  bool tap(glm::vec2 point, glm::vec4 visible = {0.0f, 0.0f, 1280.0f, 720.0f});
  bool takesTapAt(glm::vec2 point, glm::vec4 visible = {0.0f, 0.0f, 1280.0f, 720.0f}) const;

  // --- layout
  static glm::vec4 bannerRect(AdSize size, AdPosition position, glm::vec4 visible);
  static glm::vec4 closeButtonRect(glm::vec4 visible);
  static glm::vec4 skipButtonRect(glm::vec4 visible);
  static glm::vec4 cardRect(glm::vec4 visible);
  static glm::vec4 actionButtonRect(glm::vec4 visible);

 private:
  void end(AdEnd how);
  void deliver(std::function<void()> what);

  DueQueue& deliveries_;
  double now_ = 0;
  uint64_t lastId_ = 0;
  std::vector<OnScreenBanner> banners_;
  std::vector<FullScreenAdvert> fullScreen_;
};

}  // namespace rw::ads
