#pragma once
// The mobile advert SDK as the game reaches it: banner views, interstitials
// and one shared rewarded-video object. An Android build puts the real SDK
// behind these classes; the desktop build has local house adverts
// (local_pylon.h). Every event is delivered on the main thread, inside the
// engine's frame, never from inside the call that caused it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/ads/ad_event.h"

namespace rw::ads {

enum class AdSize { Banner, MediumRectangle };  // 320 x 50 and 300 x 250

// Stored in scenes as integers, so the numbers are fixed.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
constexpr int kAdPositionCount = 7;
// An integer from a scene as a position; anything outside 0..6 is the top.
inline AdPosition adPositionFromInt(int value) {
  return value >= 0 && value < kAdPositionCount ? static_cast<AdPosition>(value) : AdPosition::Top;
}

struct AdRequest {
  std::map<std::string, std::string> extras;
  AdRequest& addExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
};

struct AdFailedToLoadArgs {
  std::string message;
  // The event's own text form, as the SDK prints it.
  std::string toString() const { return "AdFailedToLoadEventArgs(Message: \"" + message + "\")"; }
};

struct Reward {
  std::string type;
  double amount = 0;
};

// The events the banner views and interstitials share.
struct AdViewEvents {
  AdEvent<> onAdLoaded;
  AdEvent<AdFailedToLoadArgs> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
};

class PylonBannerView : public AdViewEvents {
 public:
  virtual ~PylonBannerView() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  // Shows the view once its advert has loaded (at once when it has).
  virtual void show() = 0;
  virtual void hide() = 0;
  // Takes the view off the screen for good and drops its handlers.
  virtual void destroy() = 0;
};

class PylonInterstitial : public AdViewEvents {
 public:
  virtual ~PylonInterstitial() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class PylonRewardedVideo {
 public:
  virtual ~PylonRewardedVideo() = default;
  AdEvent<Reward> onAdRewarded;
  AdEvent<> onAdClosed;
  // Starts loading a video for the unit; nothing happens while one is loading or loaded.
  virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class PylonSdk {
 public:
  virtual ~PylonSdk() = default;
  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<PylonBannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) = 0;
  virtual std::shared_ptr<PylonInterstitial> createInterstitial(const std::string& adUnitId) = 0;
  // The one rewarded-video object of the SDK.
  virtual PylonRewardedVideo& rewardedVideo() = 0;
};

}  // namespace rw::ads
