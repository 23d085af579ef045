#pragma once
// An engine with the advert manager's components, the desktop's local advert
// networks (filling in the frame after a load starts, unless a test says
// otherwise) and a fixed device clock. Managers are built in code with the
// settings a test gives them, or come from small scene files.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/engine/engine_test_support.h"
#include "game/ads/ad_manager.h"
#include "game/ads/register_ads.h"
#include "platform/engine/store.h"
#include "platform/services/ads/local_ad_networks.h"
#include "platform/services/ads/local_kestrel.h"
#include "platform/services/ads/local_pylon.h"
#include "platform/services/ads/local_vexa.h"

namespace rw::testing {

using ads::FillKind;
using ads::FillPlan;
using ads::NetworkId;

constexpr int E = static_cast<int>(AdNetwork::EMPTY);
constexpr int PI = static_cast<int>(AdNetwork::PYLONINTERSTITIAL);
constexpr int VA = static_cast<int>(AdNetwork::VEXAADS);
constexpr int KI = static_cast<int>(AdNetwork::KESTRELINTERSTITIAL);
constexpr int PR = static_cast<int>(AdNetwork::PYLONREWARDEDVIDEO);
constexpr int VR = static_cast<int>(AdNetwork::VEXAADSREWARDEDVIDEO);
constexpr int KR = static_cast<int>(AdNetwork::KESTRELREWARDEDVIDEO);

inline AdSequence sequence(std::vector<int> rotation, int failOver = E, bool skipFirst = true) {
  AdSequence s;
  s.adSequence = std::move(rotation);
  s.failOver = failOver;
  s.skipFirst = skipFirst;
  return s;
}

inline void standardIds(AdManager& m) {
  m.aSPylonBannerID = "unit-banner";
  m.aSPylonBannerID02 = "unit-banner-02";
  m.aSPylonRectangleBannerID = "unit-rectangle";
  m.aSPylonInterstitialID = "unit-interstitial";
  m.aSPylonRewardedID = "unit-rewarded";
  m.aSVexaAdsID = "vexa-game";
  m.KesInterstitialID = "kestrel-placement";
}

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    if (!registry().find("AdManager")) registerAdComponents(registry());
    registerTestComponents();
    log_ = Log();
    store_ = ProgressStore::inMemory();
    content_.scene("Ads", "[]");
    content_.scene("Later", "[]");
  }
  void TearDown() override {
    engine_.reset();  // the manager lets go of the networks before they go
    networks_.reset();
  }

  // Starts the engine over the scene files written so far, with the local networks.
  Engine& boot(const FillPlan& plan = {FillKind::Fill, "", 0.0}) {
    engine_ = std::make_unique<Engine>(Engine::Config{content_.dir(), true});
    engine_->provide<Log>(&log_);
    engine_->provide<ProgressStore>(store_.get());
    auto problems = engine_->scenes().scan();
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::string error;
    ads::HouseAdverts adverts = ads::HouseAdverts::load(RIDGEWAY_CONTENT_DIR, &error);
    EXPECT_TRUE(error.empty()) << error;
    networks_ = std::make_unique<ads::LocalAdNetworks>(engine_->clock(), std::move(adverts));
    networks_->setAllPlans(plan);
    bundle_ = networks_->networks();
    engine_->provide<ads::AdNetworks>(&bundle_);
    engine_->provide<DeviceClock>(&deviceClock_);
    engine_->addSubsystem(networks_.get());
    return *engine_;
  }
  void load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(scene, &error)) << error;
  }
  // A manager on a new root object of the running scene, woken with the settings `setup` gives.
  AdManager& addManager(const std::function<void(AdManager&)>& setup, const std::string& name = "Adverts") {
    GameObject& o = engine_->createObject(name);
    o.setActive(false);
    auto* m = static_cast<AdManager*>(o.addComponent(registry().find("AdManager")->create()));
    standardIds(*m);
    setup(*m);
    o.setActive(true);
    return *m;
  }
  // Boots on an empty scene, adds a started manager with these sequences.
  AdManager& startWith(std::vector<AdSequence> sequences, const FillPlan& plan = {FillKind::Fill, "", 0.0}) {
    boot(plan);
    load("Ads");
    AdManager& m = addManager([&](AdManager& a) { a.adSequences = std::move(sequences); });
    frames(1);
    return m;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  ads::AdScreen& screen() { return networks_->screen(); }
  // The advert on top of the screen as sequences name it, or "none".
  std::string shown() {
    const ads::FullScreenAdvert* a = screen().top();
    return a ? ads::advertName(a->network, a->kind) : "none";
  }
  // Takes every full-screen advert away without a close, so the next request starts clean.
  void clearScreen() {
    std::string why;
    while (screen().top()) screen().abandon(&why);
  }
  int coins() { return store_->getInt("TotalEarning"); }

  // Log lines since the mark, and the mark moved to the end.
  std::vector<std::string> logSinceMark() {
    const auto& all = log_.lines();
    std::vector<std::string> out(all.begin() + static_cast<long>(log_.markIndex()), all.end());
    return out;
  }
  void mark() { log_.clearMark(); }
  int countLogged(const std::string& line) const {
    int n = 0;
    for (const auto& l : log_.lines()) n += l == line;
    return n;
  }
  bool logged(const std::string& line) const { return countLogged(line) > 0; }

  TempContent content_;
  Log log_;  // the services outlive the engine, whose teardown may still log
  std::unique_ptr<ProgressStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ads::LocalAdNetworks> networks_;
  ads::AdNetworks bundle_;
  DeviceClock deviceClock_;
};

}  // namespace rw::testing
