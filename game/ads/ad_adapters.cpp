// The advert manager's network adapters: the mobile advert SDK's interstitial
// (through the Pylon wrapper) and rewarded video, the second network's
// interstitial and rewarded placements, and the third network's interstitial.
// Every show returns true only when it has just asked its network to show an
// advert; with nothing ready it starts a load for a later request.

#include <climits>

#include "game/ads/ad_manager.h"
#include "platform/services/ads/ad_networks.h"
#include "game/progress/keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw {

// ---------------------------------------------------------------- mobile advert SDK: interstitial

void AdManager::initializePylonInterstitial() {
  // The flag keeps this to one request, however often it is called. The ID comes from the copy
  // that initialize() makes, so that must have run first.
  if (state_->initPylonInterstitial) return;
  state_->pylon.RequestInterstitial(state_->pylonInterstitialID);
  state_->initPylonInterstitial = true;
}

// The first call both requests the interstitial and tries to show it. Later calls skip the
// request, and the wrapper's answer alone decides whether ShowSequence turns to its failover.
bool AdManager::ShowPylonInterstitial() {
  initializePylonInterstitial();
  return state_->pylon.ShowInterstitial();
}

// ---------------------------------------------------------------- mobile advert SDK: rewarded video

void AdManager::setUpRewardedVideo() {
  // The stored pointer doubles as the mark that the handlers are subscribed. Without that check a
  // second call would subscribe them twice, and each reward report would be handled twice.
  ads::PylonSdk* sdk = ads::pylonSdk();
  if (!sdk || state_->rewardBasedVideo) return;
  ads::PylonRewardedVideo& video = sdk->rewardedVideo();
  state_->rewardBasedVideo = &video;
  RequestRewardBasedVideo();
  // Both handlers capture this, so the subscription handles are kept for releaseNetworks to remove
  // them before the manager goes.
  state_->rewardedSubscription =
      video.onAdRewarded.subscribe([this](const ads::Reward& reward) { HandleRewardBasedVideoRewarded(reward); });
  state_->closedSubscription = video.onAdClosed.subscribe([this] { HandleRewardBasedVideoClosed(); });
}

void AdManager::RequestRewardBasedVideo() {
  if (ads::PylonRewardedVideo* video = state_->rewardBasedVideo) video->loadAd(ads::AdRequest{}, aSPylonRewardedID);
}

// Each show adds one reward that may be paid, and HandleRewardBasedVideoRewarded takes one off
// before paying. Starting from 0, one show makes it 1; the first report pays and brings it back to
// 0, and a second report finds 0 and pays nothing.
bool AdManager::ShowPylonRewardedVideo() {
  ads::PylonRewardedVideo* video = state_->rewardBasedVideo;
  if (video && video->isLoaded()) {
    video->show();
    ++state_->pylonRewardsOwed;
    return true;
  }
  RequestRewardBasedVideo();
  return false;
}

void AdManager::HandleRewardBasedVideoRewarded(const ads::Reward&) {
  // One video pays once, however often its network reports the reward.
  if (state_->pylonRewardsOwed <= 0) {
    logLine("AdManager: a second reward for one rewarded video; nothing paid");
    return;
  }
  --state_->pylonRewardsOwed;
  RewardedAdReward();
}

// Closing one video requests the next, so that a later show can find it loaded.
void AdManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

// ---------------------------------------------------------------- second network

void AdManager::initializeVexaAds() {
  ads::VexaAds* vexa = ads::vexaAds();
  if (vexa && vexa->isSupported() && !vexa->isInitialized()) vexa->initialize(state_->vexaAdsID);
}

// Initialization happens on demand here. While the network is not yet ready the result is false,
// which lets the caller try another network.
bool AdManager::ShowVexaAds() {
  initializeVexaAds();
  ads::VexaAds* vexa = ads::vexaAds();
  if (!vexa || !vexa->isSupported() || !vexa->isReady()) return false;
  vexa->show();
  return true;
}

bool AdManager::ShowVexaRewardedVideo(const std::string& zone) {
  ads::VexaAds* vexa = ads::vexaAds();
  ads::ShowOptions options;
  // The network may report after this manager has gone. releaseNetworks drops the state's alive
  // pointer, so the callback must test its weak copy before it touches this.
  std::weak_ptr<bool> alive = state_->alive;
  // The flag belongs to this one show and is shared, so copies of the callback still see the same
  // value. Only a Finished result sets it.
  auto paid = std::make_shared<bool>(false);
  options.resultCallback = [this, alive, paid](ads::ShowResult result) {
    if (alive.expired()) return;
    if (result == ads::ShowResult::Finished) {
      if (*paid) {
        logLine("AdManager: a second result for one rewarded video; nothing paid");
        return;
      }
      *paid = true;
    }
    AdCallbackhandler(result);
  };
  if (!vexa || !vexa->isReady(zone)) return false;
  vexa->show(zone, std::move(options));
  return true;
}

// Only Finished pays coins. Repeats are stopped in ShowVexaRewardedVideo's callback, not here, so
// another caller would have to guard against them itself.
void AdManager::AdCallbackhandler(ads::ShowResult result) {
  switch (result) {
    case ads::ShowResult::Failed: logLine("I swear this has never happened to me before"); break;
    case ads::ShowResult::Skipped: logLine("Ad skipped. Son, I am dissapointed in you"); break;
    case ads::ShowResult::Finished:
      RewardedAdReward();
      logLine("Ad Finished. Rewarding player...");
      break;
  }
}

// ---------------------------------------------------------------- third network

void AdManager::LoadKesInterstitial() {
  ads::KestrelAds* kestrel = ads::kestrelAds();
  if (!kestrel) return;
  // An older object still loading goes; one on screen stays until it closes.
  if (state_->interstitialAd && state_->interstitialAd != state_->kestrelOnScreen) state_->interstitialAd->release();
  std::shared_ptr<ads::KestrelInterstitial> ad = kestrel->createInterstitial(KesInterstitialID);
  // Stored before the null test: if no ad could be created, the empty pointer makes the next
  // ShowKesInterstitial start a load again.
  state_->interstitialAd = ad;
  if (!ad) return;
  ad->bind(gameObject().ref());
  // The closing callbacks hold the ad weakly, because a shared pointer inside the ad's own
  // callback would keep the ad alive for good.
  std::weak_ptr<ads::KestrelInterstitial> self = ad;
  ad->setLoadedCallback([this] {
    logLine("Interstitial ad loaded.");
    state_->isLoaded = true;
    state_->didClose = false;
  });
  ad->setFailedCallback(
      [](const std::string& error) { logLine("Interstitial ad failed to load with error: " + error); });
  ad->setImpressionLoggedCallback([] { logLine("Interstitial ad logged impression."); });
  ad->setClickedCallback([] { logLine("Interstitial ad clicked."); });
  ad->setClosedCallback([this, self] {
    logLine("Interstitial ad did close.");
    state_->didClose = true;
    forgetKesShown(self);
  });
  ad->setActivityDestroyedCallback([this, self] {
    if (!state_->didClose) {
      logLine("Interstitial activity destroyed without being closed first.");
      logLine("Game should resume.");
    }
    forgetKesShown(self);
  });
  // Loading starts last, so no result can arrive before its callback is set.
  ad->load();
}

// Runs from both the closed and the destroyed callback; whichever comes second no longer matches
// the ad on screen and does nothing. The local shared pointer keeps the ad alive while the members
// let go of it. A reload may already have put a newer ad in interstitialAd, so that is cleared
// only if it is still this one.
void AdManager::forgetKesShown(const std::weak_ptr<ads::KestrelInterstitial>& gone) {
  auto ad = gone.lock();
  if (!ad || ad != state_->kestrelOnScreen) return;
  ad->release();
  state_->kestrelOnScreen.reset();
  if (state_->interstitialAd == ad) state_->interstitialAd.reset();
}

bool AdManager::ShowKesInterstitial() {
  if (!state_->isLoaded || !state_->interstitialAd) {
    LoadKesInterstitial();
    return false;
  }
  state_->interstitialAd->show();
  // Until the reload both pointers name the same ad, which is how LoadKesInterstitial knows not to
  // release an advert the player is still watching.
  state_->kestrelOnScreen = state_->interstitialAd;
  state_->isLoaded = false;
  invoke("LoadKesInterstitial", kKestrelReloadSeconds);
  return true;
}

void AdManager::LoadKesRewardedVideo() {}

// ---------------------------------------------------------------- coins

void AdManager::RewardedAdReward() {
  // The room left is compared before adding, since signed overflow is undefined. If the reward
  // were 100, a total of INT_MAX - 50 would become INT_MAX instead of wrapping.
  const int total = progress::get(progress::kTotalEarning);
  progress::set(progress::kTotalEarning, total > INT_MAX - kRewardCoins ? INT_MAX : total + kRewardCoins);
}

// ---------------------------------------------------------------- going

void AdManager::releaseNetworks() {
  // Dropped first, so that a late result from the second network returns before it uses this
  // manager.
  state_->alive.reset();
  if (ads::PylonRewardedVideo* video = state_->rewardBasedVideo) {
    video->onAdRewarded.unsubscribe(state_->rewardedSubscription);
    video->onAdClosed.unsubscribe(state_->closedSubscription);
    state_->rewardBasedVideo = nullptr;
  }
  if (state_->interstitialAd) state_->interstitialAd->release();
  if (state_->kestrelOnScreen) state_->kestrelOnScreen->release();
  state_->interstitialAd.reset();
  state_->kestrelOnScreen.reset();
}

}  // namespace rw
