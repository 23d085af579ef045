// The local advert networks: loads follow the fill plan, events come in a
// later delivery and never inside the call, the second network keeps its
// placements loaded once initialised, the third delivers only to a live
// object.

#include <filesystem>

#include "local_networks_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace rw::ads::testing {
namespace {

// An explicit plan holds for every load that follows, not just the next, which is why each row is
// drawn three times. The rows also pin the fallbacks: a plan without a delay takes kLoadSeconds,
// and a Fail plan without a message reports "Network error". The last row gives 0.0 as its delay
// and must get 0.0 back, so a zero delay is not the same as an absent one.
TEST(FillSource, ExplicitPlansGiveTheirOutcome) {
  struct Row {
    FillPlan plan;
    LoadOutcome::Result result;
    const char* message;
    double delay;
  };
  const Row rows[] = {
      {{FillKind::Fill, "", std::nullopt}, LoadOutcome::Result::Filled, "", FillSource::kLoadSeconds},
      {{FillKind::Empty, "", std::nullopt}, LoadOutcome::Result::NoFill, "No fill", FillSource::kLoadSeconds},
      {{FillKind::Fail, "Timed out", 0.25}, LoadOutcome::Result::Failed, "Timed out", 0.25},
      {{FillKind::Fail, "", 0.0}, LoadOutcome::Result::Failed, "Network error", 0.0},
  };
  for (const Row& row : rows) {
    FillSource source(1);
    source.setPlan(row.plan);
    for (int i = 0; i < 3; ++i) {
      const LoadOutcome out = source.next();
      EXPECT_EQ(out.result, row.result);
      EXPECT_EQ(out.message, row.message);
      EXPECT_EQ(out.delaySeconds, row.delay);
    }
  }
}

// With no plan set, outcomes come from the seed. Sources a and b share seed 42 and are drawn in
// step, so they must agree on each load.
TEST(FillSource, TheDefaultFillsWithAFailureNowAndThenAndRepeatsWithItsSeed) {
  FillSource a(42), b(42), other(43);
  int filled = 0;
  bool differs = false;
  constexpr int kLoads = 2000;
  for (int i = 0; i < kLoads; ++i) {
    const LoadOutcome x = a.next(), y = b.next(), z = other.next();
    EXPECT_EQ(x.result, y.result);
    EXPECT_EQ(x.delaySeconds, y.delaySeconds);
    // Two seeds may agree on a single draw, so one differing delay anywhere in the run is enough.
    differs = differs || x.delaySeconds != z.delaySeconds;
    EXPECT_GE(x.delaySeconds, FillSource::kMinDefaultSeconds);
    EXPECT_LE(x.delaySeconds, FillSource::kMaxDefaultSeconds);
    filled += x.result == LoadOutcome::Result::Filled;
  }
  EXPECT_TRUE(differs);
  // Of 2000 loads, more than 1600 and fewer than 1940 must fill, which leaves between 61 and 399
  // that do not. The seed is fixed, so the count does not vary from run to run.
  EXPECT_GT(filled, kLoads * 80 / 100);
  EXPECT_LT(filled, kLoads * 97 / 100);
}

TEST(HouseAdvertsContent, TheGamesCatalogueReads) {
  std::string error;
  const HouseAdverts adverts = HouseAdverts::load(RIDGEWAY_CONTENT_DIR, &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_GE(adverts.size(), 5u);
}

// The messages are compared whole, so their wording and the zero-based promotion index are part of
// what parse promises. The last row has a colour of the right length whose final G is not a
// hexadecimal digit.
TEST(HouseAdvertsContent, ProblemsSayWhereTheyAre) {
  struct Row {
    const char* json;
    const char* error;
  };
  const Row rows[] = {
      {"not json", "ads: [f.json] is not an object with a \"promotions\" array"},
      {R"({"promotions": {}})", "ads: [f.json] is not an object with a \"promotions\" array"},
      {R"({"promotions": []})", "ads: [f.json] has no promotions"},
      {R"({"promotions": [3]})", "ads: [f.json] promotions[0] is not an object"},
      {R"({"promotions": [{"id": "a", "title": "T", "tagline": "t", "action": "GO", "art": "car"}]})",
       "ads: [f.json] promotions[0]: \"colour\" must be a colour like \"#2A7BDE\""},
      {R"({"promotions": [{"id": "a", "title": "", "tagline": "t", "action": "GO", "art": "car", "colour": "#000000"}]})",
       "ads: [f.json] promotions[0]: \"title\" must be a non-empty string"},
      {R"({"promotions": [{"id": "a", "title": "T", "tagline": "t", "action": "GO", "art": "car", "colour": "#00000G"}]})",
       "ads: [f.json] promotions[0]: \"colour\" must be a colour like \"#2A7BDE\""},
  };
  for (const Row& row : rows) {
    std::string error;
    const HouseAdverts h = HouseAdverts::parse(row.json, "f.json", &error);
    EXPECT_EQ(error, row.error) << row.json;
    // A problem leaves no adverts at all, so a caller can go by empty() as well as by the error
    // text.
    EXPECT_TRUE(h.empty());
  }
  std::string error;
  // load takes the content folder and adds ads/house_adverts.json itself, as the path in the
  // message shows.
  EXPECT_TRUE(HouseAdverts::load("/nonexistent", &error).empty());
  EXPECT_EQ(error, "ads: [/nonexistent/ads/house_adverts.json] cannot be read; the local advert networks have nothing to show");
}

// The fixture's plan fills after 0.5 seconds. show() comes before loadAd() here, and the wish to
// be shown has to be kept until the load lands.
TEST_F(LocalNetworksTest, ABannerAppearsOnlyOnceLoadedAndShownAndHidesOnRequest) {
  auto view = networks_.pylon().createBannerView("unit", AdSize::Banner, AdPosition::Top);
  std::string events;
  view->onAdLoaded.subscribe([&] { events += "loaded "; });
  view->show();
  view->loadAd({});
  EXPECT_EQ(events, "") << "never inside the call";
  EXPECT_FALSE(networks_.pylon().onScreen(*view));
  // 0.4 seconds is 24 frames, short of the 0.5 second delay; the 0.2 that follow bring the total
  // to 36 frames, or 0.6 seconds, which is past it.
  advance(0.4);
  EXPECT_FALSE(networks_.pylon().onScreen(*view));
  advance(0.2);
  EXPECT_EQ(events, "loaded ");
  EXPECT_TRUE(networks_.pylon().onScreen(*view));
  ASSERT_EQ(screen().banners().size(), 1u);
  // The first fill takes the first entry of twoPromotions().
  EXPECT_EQ(screen().banners()[0].promotion.title, "CAREER");
  view->hide();
  EXPECT_FALSE(networks_.pylon().onScreen(*view));
  // Hiding keeps the loaded advert, so showing it again needs no new load and no frame in between.
  view->show();
  EXPECT_TRUE(networks_.pylon().onScreen(*view));
  view->destroy();
  EXPECT_TRUE(screen().banners().empty());
  // The last frames run with the view gone, so the networks' update must cope with a banner that
  // no longer exists.
  view.reset();
  advance(0.1);
}

// Neither hide() nor destroy() is called: letting go of the view must take the banner off at once,
// without waiting for an update.
TEST_F(LocalNetworksTest, ADroppedBannerLeavesTheScreen) {
  auto view = networks_.pylon().createBannerView("unit", AdSize::MediumRectangle, AdPosition::Center);
  view->loadAd({});
  view->show();
  advance(0.6);
  ASSERT_EQ(screen().banners().size(), 1u);
  view.reset();
  EXPECT_TRUE(screen().banners().empty());
}

TEST_F(LocalNetworksTest, EmptyAndFailingLoadsReportWhatHappened) {
  struct Row {
    FillPlan plan;
    const char* message;
  };
  const Row rows[] = {{{FillKind::Empty, "", 0.0}, "No fill"}, {{FillKind::Fail, "Bad unit", 0.0}, "Bad unit"}};
  for (const Row& row : rows) {
    // The plan is set before the load starts. Its 0.0 delay still means the next delivery rather
    // than inside loadAd(), hence the single frame below.
    networks_.setPlan(NetworkId::Pylon, row.plan);
    auto ad = networks_.pylon().createInterstitial("unit");
    std::string got;
    ad->onAdFailedToLoad.subscribe([&](const AdFailedToLoadArgs& a) { got = a.message; });
    ad->loadAd({});
    frame();
    EXPECT_EQ(got, row.message);
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    EXPECT_EQ(screen().top(), nullptr) << "an interstitial that did not load shows nothing";
  }
}

// A Fill plan cannot conjure up an advert: with no promotions the load ends as "No fill". The test
// builds its own clock and networks because the fixture's already hold two promotions.
TEST_F(LocalNetworksTest, AnEmptyCatalogueHasNothingToGive) {
  Clock clock;
  LocalAdNetworks empty(clock, HouseAdverts{});
  empty.setAllPlans({FillKind::Fill, "", 0.0});
  auto ad = empty.pylon().createInterstitial("unit");
  std::string got;
  ad->onAdFailedToLoad.subscribe([&](const AdFailedToLoadArgs& a) { got = a.message; });
  ad->loadAd({});
  // The clock moves before the networks update, in the same order as the fixture's advance().
  clock.beginFrame(0.1);
  empty.update();
  EXPECT_EQ(got, "No fill");
}

TEST_F(LocalNetworksTest, TheInterstitialOpensThenClosesWithItsEvents) {
  auto ad = networks_.pylon().createInterstitial("unit");
  std::string events;
  ad->onAdOpening.subscribe([&] { events += "opening "; });
  ad->onAdClosed.subscribe([&] { events += "closed "; });
  ad->loadAd({});
  advance(0.6);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_FALSE(ad->isLoaded()) << "a shown advert is used up";
  EXPECT_EQ(advertName(screen().top()->network, screen().top()->kind), std::string("PYLONINTERSTITIAL"));
  // One frame delivers the opening event; the wait for the close button comes after it.
  frame();
  advance(AdScreen::kCloseButtonSeconds);
  std::string why;
  ASSERT_TRUE(screen().close(&why)) << why;
  // close() takes effect on the screen, but the closed event waits for the next delivery, so only
  // "opening" has been heard so far.
  EXPECT_EQ(events, "opening ");
  frame();
  EXPECT_EQ(events, "opening closed ");
}

TEST_F(LocalNetworksTest, TheRewardedVideoPaysWhenWatchedAndClosesAfter) {
  auto& video = networks_.pylon().rewardedVideo();
  std::string events;
  video.onAdRewarded.subscribe([&](const Reward& r) { events += r.type + " " + std::to_string(int(r.amount)) + " "; });
  video.onAdClosed.subscribe([&] { events += "closed "; });
  video.loadAd({}, "unit");
  video.loadAd({}, "unit");  // one load at a time
  // The count of loads is on the local class and not on the interface that rewardedVideo()
  // returns, hence the cast. Two calls to loadAd() must have started one load.
  EXPECT_EQ(static_cast<LocalPylonRewardedVideo&>(video).loadsStarted(), 1);
  advance(0.6);
  ASSERT_TRUE(video.isLoaded());
  video.show();
  // The extra 0.1 seconds, six frames, carries the clock safely past the end of the video. The
  // reward arrives then, while the advert is still waiting to be closed.
  advance(AdScreen::kVideoSeconds + 0.1);
  EXPECT_EQ(events, "coins 100 ");
  std::string why;
  ASSERT_TRUE(screen().close(&why));
  frame();
  EXPECT_EQ(events, "coins 100 closed ");
}

TEST_F(LocalNetworksTest, TheSecondNetworkLoadsNothingBeforeItIsInitialised) {
  LocalVexa& vexa = networks_.vexa();
  // Three seconds is six times the fill delay, so a load started before initialize() would have
  // landed by now.
  advance(3);
  EXPECT_FALSE(vexa.isReady());
  EXPECT_FALSE(vexa.isReady(LocalVexa::kRewardedPlacement));
  vexa.initialize("game");
  EXPECT_TRUE(vexa.isInitialized());
  // No load is asked for here: initialize() alone starts the loads, and 0.6 seconds covers their
  // 0.5 second delay.
  advance(0.6);
  EXPECT_TRUE(vexa.isReady());
  EXPECT_TRUE(vexa.isReady(LocalVexa::kRewardedPlacement));
  EXPECT_FALSE(vexa.isReady("noSuchPlacement"));
}

// Each result is written as its number: 0 for a show that fails, 1 for a skipped video and 2 for a
// finished one. The string grows through the test, so it also shows that no result is reported
// twice.
TEST_F(LocalNetworksTest, TheSecondNetworkReportsEachShowsResult) {
  LocalVexa& vexa = networks_.vexa();
  vexa.initialize("game");
  advance(0.6);
  std::string results;
  // Each show gets options of its own, while all of their callbacks write to the same string.
  auto options = [&] {
    ShowOptions o;
    o.resultCallback = [&](ShowResult r) { results += std::to_string(static_cast<int>(r)) + " "; };
    return o;
  };
  vexa.show("noSuchPlacement", options());
  frame();
  EXPECT_EQ(results, "0 ") << "a placement that is not there fails";

  vexa.show(LocalVexa::kRewardedPlacement, options());
  EXPECT_EQ(advertName(screen().top()->network, screen().top()->kind), std::string("VEXAADSREWARDEDVIDEO"));
  EXPECT_FALSE(vexa.isReady(LocalVexa::kRewardedPlacement));
  // The first show has used up the placement and its advert is still up. This second request fails
  // by itself; the first one's result must not appear yet.
  vexa.show(LocalVexa::kRewardedPlacement, options());
  frame();
  EXPECT_EQ(results, "0 0 ") << "showing what is not ready fails";
  std::string why;
  ASSERT_TRUE(screen().skip(&why));
  frame();
  EXPECT_EQ(results, "0 0 1 ");
  // The reload begins without being asked for and needs the plan's 0.5 seconds.
  advance(0.6);
  ASSERT_TRUE(vexa.isReady(LocalVexa::kRewardedPlacement)) << "the placement reloads after a show";
  vexa.show(LocalVexa::kRewardedPlacement, options());
  // finish() ends the video at once, so kVideoSeconds need not pass.
  ASSERT_TRUE(screen().finish(&why));
  frame();
  EXPECT_EQ(results, "0 0 1 2 ");
}

TEST_F(LocalNetworksTest, TheSecondNetworkTriesAgainAfterFindingNothing) {
  networks_.setPlan(NetworkId::Vexa, {FillKind::Empty, "", 0.0});
  networks_.vexa().initialize("game");
  advance(1);
  EXPECT_FALSE(networks_.vexa().isReady());
  networks_.setPlan(NetworkId::Vexa, {FillKind::Fill, "", 0.0});
  // Changing the plan starts no load by itself. One whole retry interval covers the next attempt
  // wherever it falls, and with a delay of 0.0 that attempt fills straight away.
  advance(LocalVexa::kRetrySeconds);
  EXPECT_TRUE(networks_.vexa().isReady());
}

// Adds an engine to the local networks, because the third network's callbacks go by way of a game
// object. As a member of the derived class, engine_ is destroyed before the networks and the clock
// in the base.
class KestrelNetworkTest : public LocalNetworksTest {
 protected:
  KestrelNetworkTest() : engine_(Engine::Config{std::filesystem::temp_directory_path(), true}) {}
  // The callbacks keep a reference to `events`, so that string has to outlive them. The
  // interstitial is returned unbound; a test that expects callbacks must bind it first.
  std::shared_ptr<KestrelInterstitial> interstitial(std::string& events) {
    auto ad = networks_.kestrel().createInterstitial("placement");
    ad->setLoadedCallback([&] { events += "loaded "; });
    ad->setFailedCallback([&](const std::string& e) { events += "failed:" + e + " "; });
    ad->setImpressionLoggedCallback([&] { events += "impression "; });
    ad->setClickedCallback([&] { events += "clicked "; });
    ad->setClosedCallback([&] { events += "closed "; });
    ad->setActivityDestroyedCallback([&] { events += "destroyed "; });
    return ad;
  }
  Engine engine_;
};

TEST_F(KestrelNetworkTest, CallbacksReachOnlyALiveBoundObject) {
  std::string events;
  GameObject& owner = engine_.createObject("Owner");
  auto ad = interstitial(events);
  ad->load();
  advance(0.6);
  EXPECT_EQ(events, "") << "an interstitial bound to nothing reaches nothing";

  // A second interstitial, this one bound before its load starts; the unbound one above stays
  // alive and silent.
  auto bound = interstitial(events);
  bound->bind(owner.ref());
  bound->load();
  advance(0.6);
  EXPECT_EQ(events, "loaded ");
  bound->show();
  frame();
  // The tap has to land on the advert to count as a click, which tap() confirms by returning true.
  EXPECT_TRUE(screen().tap({640, 360}));
  frame();
  advance(AdScreen::kCloseButtonSeconds);
  std::string why;
  ASSERT_TRUE(screen().close(&why));
  frame();
  // One close brings two callbacks, closed and then destroyed, in that order.
  EXPECT_EQ(events, "loaded impression clicked closed destroyed ");

  events.clear();
  // The load starts while the owner is alive, and the owner goes before the 0.5 seconds are up.
  // The delivery must check the object when it arrives, not when the load began.
  bound->load();
  engine_.destroy(owner);
  // advance() steps only the fixture's clock and networks, so the engine needs a frame of its own
  // after the destroy.
  engine_.frame(kFrame);
  advance(0.6);
  EXPECT_EQ(events, "") << "the object has gone";
}

TEST_F(KestrelNetworkTest, AReleasedInterstitialLoadsAndShowsNoMore) {
  std::string events;
  GameObject& owner = engine_.createObject("Owner");
  auto ad = interstitial(events);
  ad->bind(owner.ref());
  ad->load();
  // Released with its load still under way: that load must end in silence, and the later load()
  // and show() must do nothing although the owner is still alive.
  ad->release();
  advance(0.6);
  EXPECT_EQ(events, "");
  ad->load();
  ad->show();
  advance(0.6);
  EXPECT_EQ(events, "");
  EXPECT_EQ(screen().top(), nullptr);

  networks_.setPlan(NetworkId::Kestrel, {FillKind::Fail, "Placement is not set up", 0.0});
  // A new interstitial on the same owner still gets its callback, so the silence above came from
  // the release and not from the binding.
  auto failing = interstitial(events);
  failing->bind(owner.ref());
  failing->load();
  frame();
  EXPECT_EQ(events, "failed:Placement is not set up ");
}

}  // namespace
}  // namespace rw::ads::testing
