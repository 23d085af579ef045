/*
 * Fills three banner slots and one interstitial slot from the mobile SDK. A banner request
 * discards the slot's old view and loads a new one. The interstitial runs as a cycle: a request
 * subscribes the handlers and starts the load, a show marks it used, and a close or a failed load
 * leads back to another request under the stored ID until the failure limit stops it. Without an
 * SDK the slots stay empty and a show returns false.
 */
#include "game/ads/pylon.h"

#include "platform/services/ads/ad_networks.h"
#include "platform/engine/log.h"

namespace rw {

Pylon::~Pylon() {
  // Nothing may call back into a wrapper that has gone.
  for (auto* view : {&bannerView, &bannerView02, &bannerViewRectangle}) {
    if (*view) (*view)->destroy();
  }
  destroyInterstitial();
}

ads::AdRequest Pylon::createAdRequest() const {
  ads::AdRequest request;
  request.addExtra("color_bg", "9B30FF");
  return request;
}

// ---------------------------------------------------------------- banners

std::shared_ptr<ads::PylonBannerView> Pylon::newBannerView(std::shared_ptr<ads::PylonBannerView>& slot,
                                                           const std::string& adID, ads::AdSize adSize,
                                                           ads::AdPosition adPosition) {
  // The old view is destroyed explicitly because its pointer is shared: dropping this reference
  // alone could leave another holder keeping it alive. With no SDK the slot ends up null, which
  // the callers test.
  if (slot) slot->destroy();
  slot.reset();
  if (ads::PylonSdk* pylon = ads::pylonSdk()) slot = pylon->createBannerView(adID, adSize, adPosition);
  return slot;
}

void Pylon::RequestBanner(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition) {
  auto view = newBannerView(bannerView, adID, adSize, adPosition);
  if (!view) return;
  // Handlers are attached before loadAd, so an outcome reported during that call still reaches
  // them.
  view->onAdLoaded.subscribe([this] { HandleAdLoaded(); });
  view->onAdFailedToLoad.subscribe([this](const ads::AdFailedToLoadArgs& a) { HandleAdFailedToLoad(a); });
  view->onAdOpening.subscribe([this] { HandleAdOpened(); });
  view->onAdClosed.subscribe([this] { HandleAdClosing(); });
  view->onAdClosed.subscribe([this] { HandleAdClosed(); });
  view->onAdLeavingApplication.subscribe([this] { HandleAdLeftApplication(); });
  view->loadAd(createAdRequest());
}

void Pylon::RequestBanner02(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition) {
  if (auto view = newBannerView(bannerView02, adID, adSize, adPosition)) view->loadAd(createAdRequest());
}

void Pylon::RequestBannerRectangle(const std::string& adID, ads::AdSize adSize, ads::AdPosition adPosition) {
  if (auto view = newBannerView(bannerViewRectangle, adID, adSize, adPosition)) view->loadAd(createAdRequest());
}

void Pylon::HandleAdLoaded() { logLine("HandleAdLoaded event received."); }
void Pylon::HandleAdFailedToLoad(const ads::AdFailedToLoadArgs& args) {
  logLine("HandleFailedToReceiveAd event received with message: " + args.message);
}
void Pylon::HandleAdOpened() { logLine("HandleAdOpened event received"); }
void Pylon::HandleAdClosing() { logLine("HandleAdClosing event received"); }
void Pylon::HandleAdClosed() { logLine("HandleAdClosed event received"); }
void Pylon::HandleAdLeftApplication() { logLine("HandleAdLeftApplication event received"); }

// ---------------------------------------------------------------- interstitial

void Pylon::destroyInterstitial() {
  if (interstitial) interstitial->destroy();
  interstitial.reset();
}

void Pylon::RequestInterstitial(const std::string& adID) {
  // Kept so that later reloads can repeat the request. When they pass interstitialID itself this
  // is a self-assignment, which std::string permits.
  interstitialID = adID;
  destroyInterstitial();
  if (ads::PylonSdk* pylon = ads::pylonSdk()) interstitial = pylon->createInterstitial(adID);
  if (interstitial) {
    interstitial->onAdLoaded.subscribe([this] { HandleInterstitialLoaded(); });
    interstitial->onAdFailedToLoad.subscribe(
        [this](const ads::AdFailedToLoadArgs& a) { HandleInterstitialFailedToLoad(a); });
    interstitial->onAdOpening.subscribe([this] { HandleInterstitialOpened(); });
    interstitial->onAdClosed.subscribe([this] { HandleInterstitialClosing(); });
    interstitial->onAdClosed.subscribe([this] { HandleInterstitialClosed(); });
    interstitial->onAdLeavingApplication.subscribe([this] { HandleInterstitialLeftApplication(); });
    interstitial->loadAd(createAdRequest());
  }
  // Cleared even when no interstitial was created, so the next show reports it as not ready rather
  // than already shown.
  interstitialShowed = false;
}

bool Pylon::ShowInterstitial() {
  // A shown interstitial blocks further shows until its close handler requests a replacement. One
  // still loading returns false without setting the flag, so a later call can try again.
  if (!interstitialShowed && !interstitialStopped) {
    if (interstitial && interstitial->isLoaded()) {
      interstitial->show();
      interstitialShowed = true;
      return true;
    }
    logLine("Interstitial is not ready yet.");
    return false;
  }
  logLine("Interstitial already showed");
  return false;
}

void Pylon::ReinitializeIterstitial() {
  destroyInterstitial();
  RequestInterstitial(interstitialID);
  interstitialShowed = false;
}

void Pylon::HandleInterstitialFailedToLoad(const ads::AdFailedToLoadArgs& args) {
  logLine("HandleInterstitialFailedToLoad event received with message: " + args.message);
  logLine(args.toString());
  // Holds the count ahead of this failure. On the 20th failure it is 19, which is not above the
  // limit of 19, so a reload follows; on the 21st it is 20 and loading stops. A successful load
  // does not reset the counter, so failures add up over the wrapper's life.
  const int before = interstitialFailedCounter++;
  if (before > kMaxFailuresBeforeStop) {
    interstitialStopped = true;
    return;
  }
  ReinitializeIterstitial();
}

void Pylon::HandleInterstitialClosing() { logLine("HandleInterstitialClosing event received"); }

void Pylon::HandleInterstitialClosed() {
  logLine("HandleInterstitialClosed event received");
  // The closed advert is used up, so its replacement starts loading now; waiting until the next
  // show would find nothing ready.
  destroyInterstitial();
  RequestInterstitial(interstitialID);
  interstitialShowed = false;
}

void Pylon::HandleInterstitialLoaded() { logLine("HandleInterstitialLoaded event received."); }
void Pylon::HandleInterstitialOpened() { logLine("HandleInterstitialOpened event received"); }
void Pylon::HandleInterstitialLeftApplication() { logLine("HandleInterstitialLeftApplication event received"); }

}  // namespace rw
