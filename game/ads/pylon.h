#pragma once
// The wrapper over the mobile advert SDK's banners and interstitial, one per
// advert manager. Banner requests create a fresh view in their slot; the
// interstitial is requested once and from then on replaces itself after
// every close and, up to a limit, after every failed load.

#include <memory>
#include <string>

#include "platform/services/ads/pylon_sdk.h"

namespace rw {

class Pylon {
 public:
  // Failed loads of the interstitial after which it stops for the run: a
  // failure with more than this many before it gives up (so 21 fail in all).
  static constexpr int kMaxFailuresBeforeStop = 19;

  Pylon() = default;
  ~Pylon();
  Pylon(const Pylon&) = delete;
  Pylon& operator=(const Pylon&) = delete;

  std::shared_ptr<ads::PylonBannerView> bannerView;
  std::shared_ptr<ads::PylonBannerView> bannerView02;
  std::shared_ptr<ads::PylonBannerView> bannerViewRectangle;
  std::shared_ptr<ads::PylonInterstitial> interstitial;
  bool interstitialShowed = false;
  bool interstitialStopped = false;
  int interstitialFailedCounter = 0;
  std::string interstitialID;

  void RequestBanner(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition);
  void RequestBanner02(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition);
  void RequestBannerRectangle(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition);
  void RequestInterstitial(const std::string& adID);
  bool ShowInterstitial();
  void ReinitializeIterstitial();

  // The first banner slot's events.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const ads::AdFailedToLoadArgs& args);
  void HandleAdOpened();
  void HandleAdClosing();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  // The interstitial's events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const ads::AdFailedToLoadArgs& args);
  void HandleInterstitialOpened();
  void HandleInterstitialClosing();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

 private:
  ads::AdRequest createAdRequest() const;
  // A new view in a slot; the one it replaces goes off screen for good.
  std::shared_ptr<ads::PylonBannerView> newBannerView(std::shared_ptr<ads::PylonBannerView>& slot,
                                                      const std::string& adID, ads::AdSize adSize,
                                                      ads::AdPosition adPosition);
  void destroyInterstitial();
};

}  // namespace rw
