// The mobile advert SDK's interstitial through the Pylon wrapper: requested
// at its first show, replaced at once after a close, retried after failed
// loads until 21 have failed in the run.

#include "ad_fixture.h"

namespace rw::testing {
namespace {

// Checks when the manager requests a Pylon interstitial and when it stops doing so, using the
// network's count of interstitials created and the wrapper's own flags and failure counter. The
// sequence given at start requests nothing by itself: a load begins with a show, with
// initializePylonInterstitial(), or after a close or a failure. Results arrive on later frames, so
// tests run frames between a request and the show that relies on it.
class PylonInterstitialTest : public AdsTest {
 protected:
  AdManager& manager(const FillPlan& plan = {FillKind::Fill, "", 0.0}) {
    return startWith({sequence({PI}, E, false)}, plan);
  }
  int created() { return networks_->pylon().interstitialsCreated(); }
  // Runs no frame after the close, so the closing callbacks are still pending on return and a test
  // can call mark() before they log.
  void closeShown() {
    seconds(ads::AdScreen::kCloseButtonSeconds + 0.1);
    std::string why;
    ASSERT_TRUE(screen().close(&why)) << why;
  }
};

TEST_F(PylonInterstitialTest, TheFirstShowRequestsTheInterstitialAndFindsItNotReady) {
  AdManager& m = manager();
  EXPECT_EQ(created(), 0) << "nothing is requested before it is first wanted";
  mark();
  // Even with a zero-delay fill this show returns false, because the load it starts can finish on
  // a later frame at the earliest.
  EXPECT_FALSE(m.ShowPylonInterstitial());
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"Interstitial is not ready yet."});
  EXPECT_EQ(created(), 1);
  EXPECT_EQ(m.pylon().interstitialID, "unit-interstitial");
  EXPECT_EQ(networks_->pylon().lastRequest().extras.at("color_bg"), "9B30FF");
  frames(2);
  EXPECT_TRUE(logged("HandleInterstitialLoaded event received."));
  EXPECT_TRUE(m.ShowPylonInterstitial());
  EXPECT_EQ(shown(), "PYLONINTERSTITIAL");
  EXPECT_EQ(created(), 1) << "the manager requests the interstitial only once";
}

TEST_F(PylonInterstitialTest, WhileOpenItIsAlreadyShownAndAfterItsCloseANewOneLoadsUnasked) {
  AdManager& m = manager();
  m.initializePylonInterstitial();
  frames(2);
  ASSERT_TRUE(m.ShowPylonInterstitial());
  frames(1);
  EXPECT_TRUE(logged("HandleInterstitialOpened event received"));
  mark();
  // The open advert cannot be shown again, and the refusal has its own log line, distinct from the
  // one for an interstitial that is not ready.
  EXPECT_FALSE(m.ShowPylonInterstitial());
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"Interstitial already showed"});

  closeShown();
  mark();
  frames(1);
  EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"HandleInterstitialClosing event received",
                                                      "HandleInterstitialClosed event received"}));
  EXPECT_EQ(created(), 2);
  EXPECT_FALSE(m.pylon().interstitialShowed);
  frames(2);
  EXPECT_TRUE(m.ShowPylonInterstitial()) << "the replacement loaded without any request";
}

TEST_F(PylonInterstitialTest, LoadingStopsForTheRunAfterTwentyOneFailures) {
  AdManager& m = manager({FillKind::Fail, "No ad to show", 0.0});
  m.initializePylonInterstitial();
  // Sixty frames leave ample room for 21 loads, so the count ends at 21 because of the limit and
  // not for lack of time.
  frames(60);
  EXPECT_EQ(m.pylon().interstitialFailedCounter, 21);
  EXPECT_TRUE(m.pylon().interstitialStopped);
  EXPECT_EQ(created(), 21) << "the first request and twenty retries";
  EXPECT_EQ(countLogged("HandleInterstitialFailedToLoad event received with message: No ad to show"), 21);
  EXPECT_EQ(countLogged("AdFailedToLoadEventArgs(Message: \"No ad to show\")"), 21);

  // With the network now able to fill, a request would succeed, so the unchanged count shows that
  // the stop holds. The refused show logs the same line as one made while an advert is open.
  networks_->setPlan(NetworkId::Pylon, {FillKind::Fill, "", 0.0});
  frames(5);
  mark();
  EXPECT_FALSE(m.ShowPylonInterstitial());
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"Interstitial already showed"});
  EXPECT_EQ(created(), 21) << "a stopped interstitial is never requested again";
}

TEST_F(PylonInterstitialTest, FailuresCountOverTheWholeRunNotInARow) {
  AdManager& m = manager({FillKind::Fail, "No fill", 0.0});
  m.initializePylonInterstitial();
  // Advances one frame at a time to catch the counter at exactly 10. The bound of 60 ends the loop
  // if failures stop coming, and the assertion below then reports it.
  for (int i = 0; i < 60 && m.pylon().interstitialFailedCounter < 10; ++i) frames(1);
  ASSERT_EQ(m.pylon().interstitialFailedCounter, 10);
  networks_->setPlan(NetworkId::Pylon, {FillKind::Fill, "", 0.0});
  frames(2);
  ASSERT_TRUE(m.ShowPylonInterstitial());
  // Must be set before the close, since the replacement is requested as soon as the close is
  // handled and has to meet the failing plan.
  networks_->setPlan(NetworkId::Pylon, {FillKind::Fail, "No fill", 0.0});
  closeShown();
  frames(60);
  EXPECT_EQ(m.pylon().interstitialFailedCounter, 21) << "a successful load does not reset the count";
  EXPECT_TRUE(m.pylon().interstitialStopped);
}

}  // namespace
}  // namespace rw::testing
