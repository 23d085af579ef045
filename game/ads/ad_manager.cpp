/*
 * Keeps one advert manager alive across scenes and decides which network shows an advert for a
 * numbered sequence. ShowSequence picks the next network in that sequence's rotation, asks its
 * adapter through showAdNetwork, and tries the failover once if the adapter returns false. Banners
 * take a separate path, where a request, a view and a showing flag are handled together for each
 * slot. The ad IDs copied by initialize() must be in place before the adapters use them, so awake,
 * start and Instance() each call it. Teardown clears the recorded manager and releases the
 * networks.
 */
#include "game/ads/ad_manager.h"

#include <charconv>

#include "platform/services/ads/ad_networks.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw {

AdManager* AdManager::_instance = nullptr;

// The names used with invoke in start and ShowKesInterstitial are among the ops listed here, so
// rename them together. ShowSequence is bound to the text version, which parses its argument.
void AdManager::reflect(TypeBuilder<AdManager>& t) {
  t.field("Day", &AdManager::Day)
      .field("Month", &AdManager::Month)
      .field("Year", &AdManager::Year)
      .field("adSequences", &AdManager::adSequences)
      .field("pylonBannerPosition", &AdManager::pylonBannerPosition)
      .field("pylonBannerPosition02", &AdManager::pylonBannerPosition02)
      .field("pylonBannerRectanglePosition", &AdManager::pylonBannerRectanglePosition)
      .field("aSPylonBannerID", &AdManager::aSPylonBannerID)
      .field("aSPylonBannerID02", &AdManager::aSPylonBannerID02)
      .field("aSPylonRectangleBannerID", &AdManager::aSPylonRectangleBannerID)
      .field("aSPylonInterstitialID", &AdManager::aSPylonInterstitialID)
      .field("aSPylonRewardedID", &AdManager::aSPylonRewardedID)
      .field("aSVexaAdsID", &AdManager::aSVexaAdsID)
      .field("KesInterstitialID", &AdManager::KesInterstitialID)
      .op("ShowSequence", &AdManager::ShowSequenceOp)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("HideBanner", &AdManager::HideBanner)
      .op("ShowBanner02", &AdManager::ShowBanner02)
      .op("HideBanner02", &AdManager::HideBanner02)
      .op("ShowPylonBannerRectangle", &AdManager::ShowPylonBannerRectangle)
      .op("HidePylonBannerRectangle", &AdManager::HidePylonBannerRectangle)
      .op("initializePylonBanner", &AdManager::initializePylonBanner)
      .op("initializePylonBanner02", &AdManager::initializePylonBanner02)
      .op("initializePylonBannerRectangle", &AdManager::initializePylonBannerRectangle)
      .op("initializePylonInterstitial", &AdManager::initializePylonInterstitial)
      .op("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo)
      .op("initializeVexaAds", &AdManager::initializeVexaAds)
      .op("LoadKesInterstitial", &AdManager::LoadKesInterstitial)
      .op("LoadKesRewardedVideo", &AdManager::LoadKesRewardedVideo)
      .op("RewardedAdReward", &AdManager::RewardedAdReward);
}

// ---------------------------------------------------------------- the one manager

AdManager* AdManager::Instance() {
  // With no manager recorded, the first enabled one on an active object is taken; the early return
  // skips the objects after it. Managers that awake marked as copies are passed over. The result
  // is null when there is no engine or no match, so callers must check it.
  if (!_instance && Engine::exists()) {
    Engine::current().forEachObject([](GameObject& o) {
      if (_instance || o.destroyed() || !o.activeInHierarchy()) return;
      if (auto* m = o.getComponent<AdManager>(); m && m->enabled() && !m->state_->copy) _instance = m;
    });
    if (_instance) Engine::current().dontDestroyOnLoad(_instance->gameObject());
  }
  if (_instance) _instance->initialize();
  return _instance;
}

// Safe to repeat: after the first call only the log line runs. The four IDs are copied once, so
// changing those fields later has no effect on requests. The rectangle banner, rewarded video and
// third network IDs are read from their fields instead.
void AdManager::initialize() {
  logLine("initialize called...");
  if (state_->initialized) return;
  state_->initialized = true;
  state_->pylonBannerID = aSPylonBannerID;
  state_->pylonBannerID02 = aSPylonBannerID02;
  state_->pylonInterstitialID = aSPylonInterstitialID;
  state_->vexaAdsID = aSVexaAdsID;
}

// ---------------------------------------------------------------- lifecycle

void AdManager::awake() {
  // A screen's creation step may have recorded this very manager through Instance() already.
  if (_instance && _instance != this) {
    // The mark outlives this call: start checks it, so a copy that still gets that far schedules
    // no loads and never replaces the recorded manager.
    state_->copy = true;
    Engine::current().destroy(gameObject());
    return;
  }
  _instance = this;
  initialize();
  Engine::current().dontDestroyOnLoad(gameObject());
}

void AdManager::start() {
  if (state_->copy) return;
  _instance = this;
  initialize();
  Engine::current().dontDestroyOnLoad(gameObject());
  invoke("LoadKesInterstitial", kKestrelStartSeconds);
  invoke("LoadKesRewardedVideo", kKestrelStartSeconds);
  // The SDK is initialized before setUpRewardedVideo requests the first video from it.
  if (ads::PylonSdk* sdk = ads::pylonSdk()) sdk->initialize([] {});
  setUpRewardedVideo();
  // An impossible date (a Day of 0, say) leaves the earliest moment: the date has always come.
  state_->releaseDate = LocalDateTime::midnight(Year, Month, Day).value_or(LocalDateTime::earliest());
}

void AdManager::onDestroy() {
  // A copy being destroyed must not clear the pointer to the manager that stays.
  if (_instance == this) _instance = nullptr;
  releaseNetworks();
}

void AdManager::checkContent(std::vector<std::string>& problems) const {
  // Empty rotations are only reported here; ShowSequence has its own check for them when the game
  // runs.
  for (size_t i = 0; i < adSequences.size(); ++i) {
    if (adSequences[i].adSequence.empty())
      problems.push_back("adSequences[" + std::to_string(i) + "].adSequence is empty; the sequence can show nothing");
  }
  for (auto [name, value] : {std::pair{"pylonBannerPosition", pylonBannerPosition},
                             std::pair{"pylonBannerPosition02", pylonBannerPosition02},
                             std::pair{"pylonBannerRectanglePosition", pylonBannerRectanglePosition}}) {
    if (value < 0 || value >= ads::kAdPositionCount)
      problems.push_back(std::string(name) + " " + std::to_string(value) + " is not a banner position (0 to 6)");
  }
}

// ---------------------------------------------------------------- sequences

void AdManager::ShowSequenceOp(std::string_view sequenceId) {
  // The whole text must be a number. "3" runs sequence 3, while "3a" stops before its end and ""
  // or " 3" fails to parse, so these are logged and dropped. "-1" parses, but ShowSequence then
  // ignores it.
  int n = 0;
  const auto [end, ec] = std::from_chars(sequenceId.data(), sequenceId.data() + sequenceId.size(), n);
  if (ec != std::errc() || end != sequenceId.data() + sequenceId.size()) {
    logLine("AdManager: ShowSequence needs a sequence number, not \"" + std::string(sequenceId) + "\"");
    return;
  }
  ShowSequence(n);
}

void AdManager::ShowSequence(int sequenceId) {
  // The size is cast before 1 is subtracted, so an empty list gives -1 and even sequence 0 is
  // refused; in unsigned arithmetic it would wrap to a huge limit.
  if (sequenceId < 0 || sequenceId > static_cast<int>(adSequences.size()) - 1) return;
  // Recorded before the remaining checks, so ShowDefaultFailover refers to this sequence even when
  // nothing is shown.
  state_->currentSeqNum = sequenceId;
  AdSequence& s = adSequences[static_cast<size_t>(sequenceId)];
  if (s.adSequence.empty()) {
    // There is nothing to read, and the rotation's modulo would divide by zero.
    logLine("AdManager: sequence " + std::to_string(sequenceId) + " has no networks in its rotation; nothing shown");
    return;
  }
  const auto net = static_cast<AdNetwork>(s.adSequence[static_cast<size_t>(s.Count())]);
  // This return comes before the count moves, so a skipped first request leaves the rotation where
  // it was.
  if (s.skipFirst && s.IsFirst()) return;
  // The network was read above, so the count now names the next turn. In a rotation of three,
  // count 2 uses the last entry and becomes (2 + 1) % 3 = 0. It moves on whether or not the advert
  // appears, and the log shows the new value.
  s.setCount((s.Count() + 1) % static_cast<int>(s.adSequence.size()));
  logLine(std::to_string(s.Count()));
  logLine(adNetworkName(net));
  if (showAdNetwork(net)) return;
  ShowFailover(net, static_cast<AdNetwork>(s.failOver));
}

// A failover equal to the network that has just failed is not tried again. Its own result is
// dropped, so there is no third attempt.
void AdManager::ShowFailover(AdNetwork net, AdNetwork failOver) {
  if (failOver != net) showAdNetwork(failOver);
}

// The result steers ShowSequence: false leads to the failover, true ends the request. An EMPTY
// entry therefore makes a turn with no advert at all, not even the failover's.
bool AdManager::showAdNetwork(AdNetwork currNetwork) {
  switch (currNetwork) {
    case AdNetwork::PYLONINTERSTITIAL: return ShowPylonInterstitial();
    case AdNetwork::VEXAADS: return ShowVexaAds();
    case AdNetwork::KESTRELINTERSTITIAL: return ShowKesInterstitial();
    case AdNetwork::PYLONREWARDEDVIDEO: return ShowPylonRewardedVideo();
    case AdNetwork::VEXAADSREWARDEDVIDEO: return ShowVexaRewardedVideo(kVexaRewardedZone);
    default: return true;  // EMPTY, KESTRELREWARDEDVIDEO and unknown numbers show nothing and count as shown
  }
}

// Uses the failover of the sequence last asked for. The range check covers a number that does not
// fit the list, such as any number when the list is empty.
void AdManager::ShowDefaultFailover(AdNetwork current) {
  if (state_->currentSeqNum < 0 || state_->currentSeqNum >= static_cast<int>(adSequences.size())) return;
  const auto f = static_cast<AdNetwork>(adSequences[static_cast<size_t>(state_->currentSeqNum)].failOver);
  if (f != current) showAdNetwork(f);
}

// ---------------------------------------------------------------- banners

void AdManager::initializePylonBanner() {
  state_->pylon.RequestBanner(state_->pylonBannerID, ads::AdSize::Banner, ads::adPositionFromInt(pylonBannerPosition));
}

void AdManager::initializePylonBanner02() {
  state_->pylon.RequestBanner02(state_->pylonBannerID02, ads::AdSize::Banner,
                                ads::adPositionFromInt(pylonBannerPosition02));
}

void AdManager::initializePylonBannerRectangle() {
  state_->pylon.RequestBannerRectangle(aSPylonRectangleBannerID, ads::AdSize::MediumRectangle,
                                       ads::adPositionFromInt(pylonBannerRectanglePosition));
}

// A show of a slot requests a fresh view and shows it (the SDK shows it once loaded); a hide only
// hides the current one, and does nothing before the slot's first request.
void AdManager::showSlot(bool& showing, void (AdManager::*request)(), ViewSlot slot) {
  // A slot already showing keeps its view and makes no new request. After hideSlot clears the
  // flag, the next show requests again.
  if (showing) return;
  (this->*request)();
  // The view is looked up only after the request, because the request is what supplies it.
  if (auto& view = state_->pylon.*slot) view->show();
  showing = true;
}

void AdManager::hideSlot(bool& showing, ViewSlot slot) {
  auto& view = state_->pylon.*slot;
  if (!view) return;
  view->hide();
  showing = false;
}

// The flag, the request and the view passed here must belong to the same slot; a mixed set would
// show one banner and mark another as showing.
void AdManager::ShowBanner() {
  showSlot(state_->isShowingBanner, &AdManager::initializePylonBanner, &Pylon::bannerView);
}
void AdManager::HideBanner() { hideSlot(state_->isShowingBanner, &Pylon::bannerView); }
void AdManager::ShowBanner02() {
  showSlot(state_->isShowingBanner02, &AdManager::initializePylonBanner02, &Pylon::bannerView02);
}
void AdManager::HideBanner02() { hideSlot(state_->isShowingBanner02, &Pylon::bannerView02); }
void AdManager::ShowPylonBannerRectangle() {
  showSlot(state_->isShowingRectangle, &AdManager::initializePylonBannerRectangle, &Pylon::bannerViewRectangle);
}
void AdManager::HidePylonBannerRectangle() { hideSlot(state_->isShowingRectangle, &Pylon::bannerViewRectangle); }

// ---------------------------------------------------------------- release date

bool AdManager::ShowAdsForTimeCheck() const { return state_->releaseDate <= deviceNow(); }

}  // namespace rw
