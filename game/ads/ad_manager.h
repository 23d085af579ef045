#pragma once
// The one place the screens ask for adverts. It lives for the whole run: the
// first manager a scene holds survives every scene change, a copy in a later
// scene destroys its object as it wakes, and every scene reaches the one
// manager through Instance(). Screens ask for the next advert of a numbered
// sequence, which rotates through its networks and falls back once to its
// failover; for the three banner slots; and whether the release date has
// come. The network adapters (the mobile SDK's rewarded video, the second and
// the third network) are here too, in ad_adapters.cpp.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ad_network.h"
#include "game/ads/fresh.h"
#include "game/ads/pylon.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/services/ads/kestrel_ads.h"
#include "platform/services/ads/pylon_sdk.h"
#include "platform/services/ads/vexa_ads.h"
#include "platform/services/device_clock.h"

namespace rw {

class AdManager : public Component {
 public:
  // The sequences the menus request by name (the result screen and the level run use the numbers).
  static constexpr int kMenuPlaySequence = 0;
  static constexpr int kJumpLevelSequence = 0;
  static constexpr int kCareerLevelSequence = 1;
  static constexpr int kFreeDriveSequence = 2;
  static constexpr int kRewardedSequence = 5;

  static constexpr int kRewardCoins = 100;
  static constexpr double kKestrelStartSeconds = 2.0;   // the first third-network load after start
  static constexpr double kKestrelReloadSeconds = 5.0;  // the reload after a shown third-network interstitial
  static constexpr const char* kVexaRewardedZone = "rewardedVideo";

  // --- settings
  int Day = 0;
  int Month = 0;
  int Year = 0;
  std::vector<AdSequence> adSequences;
  int pylonBannerPosition = 0;  // banner positions: ads::AdPosition as numbers
  int pylonBannerPosition02 = 0;
  int pylonBannerRectanglePosition = static_cast<int>(ads::AdPosition::BottomLeft);
  std::string aSPylonBannerID;
  std::string aSPylonBannerID02;
  std::string aSPylonRectangleBannerID;
  std::string aSPylonInterstitialID;
  std::string aSPylonRewardedID;
  std::string aSVexaAdsID;
  std::string KesInterstitialID;

  static void reflect(TypeBuilder<AdManager>& t);

  // The one manager, found in the loaded scenes the first time; null when no scene holds one.
  static AdManager* Instance();
  // The recorded manager without searching or logging (tests and checks).
  static AdManager* recorded() { return _instance; }
  void initialize();

  // --- what the screens call
  void ShowSequence(int sequenceId);
  void ShowBanner();
  void HideBanner();
  void ShowBanner02();
  void HideBanner02();
  void ShowPylonBannerRectangle();
  void HidePylonBannerRectangle();
  bool ShowAdsForTimeCheck() const;
  bool showAdNetwork(AdNetwork currNetwork);
  bool showAdNetwork(int currNetwork) { return showAdNetwork(static_cast<AdNetwork>(currNetwork)); }
  void ShowDefaultFailover(AdNetwork current);
  void initializePylonBanner();
  void initializePylonBanner02();
  void initializePylonBannerRectangle();

  // --- network adapters (ad_adapters.cpp)
  void initializePylonInterstitial();
  bool ShowPylonInterstitial();
  void RequestRewardBasedVideo();
  bool ShowPylonRewardedVideo();
  void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void initializeVexaAds();
  bool ShowVexaAds();
  bool ShowVexaRewardedVideo(const std::string& zone);
  void AdCallbackhandler(ads::ShowResult result);
  void LoadKesInterstitial();
  bool ShowKesInterstitial();
  void LoadKesRewardedVideo();
  void RewardedAdReward();

  // --- lifecycle
  void awake() override;
  void start() override;
  void onDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  // --- what tests and scenarios read
  int currentSequence() const { return state_->currentSeqNum; }
  bool showingBanner() const { return state_->isShowingBanner; }
  bool showingBanner02() const { return state_->isShowingBanner02; }
  bool showingRectangle() const { return state_->isShowingRectangle; }
  const LocalDateTime& releaseDate() const { return state_->releaseDate; }
  Pylon& pylon() { return state_->pylon; }
  const Pylon& pylon() const { return state_->pylon; }
  bool kestrelLoaded() const { return state_->isLoaded; }
  bool kestrelClosed() const { return state_->didClose; }
  const std::shared_ptr<ads::KestrelInterstitial>& kestrelInterstitial() const { return state_->interstitialAd; }

 private:
  struct State {
    LocalDateTime releaseDate = LocalDateTime::earliest();
    int currentSeqNum = 0;
    bool initialized = false;
    std::string pylonBannerID, pylonBannerID02, pylonInterstitialID, vexaAdsID;
    bool isShowingBanner = false, isShowingBanner02 = false, isShowingRectangle = false;
    Pylon pylon;
    bool initPylonInterstitial = false;
    ads::PylonRewardedVideo* rewardBasedVideo = nullptr;
    ads::SubscriptionId rewardedSubscription = 0, closedSubscription = 0;
    int pylonRewardsOwed = 0;  // videos this manager showed that have not paid yet
    std::shared_ptr<ads::KestrelInterstitial> interstitialAd;
    std::shared_ptr<ads::KestrelInterstitial> kestrelOnScreen;  // shown and not yet closed
    bool isLoaded = false;
    bool didClose = false;
    bool copy = false;  // a second manager, destroyed as it woke
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // callbacks that outlive the manager check it
  };

  static AdManager* _instance;

  using ViewSlot = std::shared_ptr<ads::PylonBannerView> Pylon::*;
  void showSlot(bool& showing, void (AdManager::*request)(), ViewSlot slot);
  void hideSlot(bool& showing, ViewSlot slot);
  void ShowSequenceOp(std::string_view sequenceId);
  void ShowFailover(AdNetwork net, AdNetwork failOver);
  void setUpRewardedVideo();
  void releaseNetworks();
  // The third network's interstitial that left the screen is done with.
  void forgetKesShown(const std::weak_ptr<ads::KestrelInterstitial>& gone);

  Fresh<State> state_;
};

// A screen's advert call, made through Instance() as each of the screens'
// calls is; without a manager the screen skips it and carries on.
inline void onAdManager(void (AdManager::*call)()) {
  if (AdManager* manager = AdManager::Instance()) (manager->*call)();
}
inline void showAdSequence(int sequenceId) {
  if (AdManager* manager = AdManager::Instance()) manager->ShowSequence(sequenceId);
}

}  // namespace rw
