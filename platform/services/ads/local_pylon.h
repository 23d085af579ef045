#pragma once
// The mobile advert SDK on the desktop: banner views, interstitials and the
// rewarded video filled with house adverts, loading after the network's fill
// plan and shown on the local advert screen.

#include <memory>
#include <string>

#include "platform/services/ads/local_ad_core.h"
#include "platform/services/ads/pylon_sdk.h"

namespace rw::ads {

class LocalPylonRewardedVideo : public PylonRewardedVideo {
 public:
  static constexpr double kRewardAmount = 100;

  explicit LocalPylonRewardedVideo(std::weak_ptr<LocalAdCore> core) : core_(std::move(core)) {}
  void loadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool isLoaded() const override { return loaded_; }
  void show() override;

  bool loading() const { return loading_; }
  const std::string& adUnitId() const { return adUnitId_; }
  int loadsStarted() const { return loadsStarted_; }

 private:
  std::weak_ptr<LocalAdCore> core_;
  std::string adUnitId_;
  bool loading_ = false;
  bool loaded_ = false;
  int loadsStarted_ = 0;
  Promotion promotion_;
};

class LocalPylon : public PylonSdk {
 public:
  explicit LocalPylon(std::weak_ptr<LocalAdCore> core) : core_(core), rewarded_(core) {}

  void initialize(std::function<void()> onComplete) override;
  std::shared_ptr<PylonBannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                    AdPosition position) override;
  std::shared_ptr<PylonInterstitial> createInterstitial(const std::string& adUnitId) override;
  PylonRewardedVideo& rewardedVideo() override { return rewarded_; }

  bool initialized() const { return initialized_; }
  int bannerViewsCreated() const { return bannerViews_; }
  int interstitialsCreated() const { return interstitials_; }
  // Whether the view is on screen now: shown, and its advert loaded.
  bool onScreen(const PylonBannerView& view) const;
  // The last request a view or interstitial loaded with (for checks of its extras).
  const AdRequest& lastRequest() const { return lastRequest_; }
  void noteRequest(const AdRequest& request) { lastRequest_ = request; }

 private:
  std::weak_ptr<LocalAdCore> core_;
  LocalPylonRewardedVideo rewarded_;
  bool initialized_ = false;
  int bannerViews_ = 0;
  int interstitials_ = 0;
  AdRequest lastRequest_;
};

}  // namespace rw::ads
