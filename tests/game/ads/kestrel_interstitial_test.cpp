// The third network's interstitial: loaded two seconds after start, a fresh
// load on every show that finds nothing, a reload five seconds after a show,
// its six callbacks, and release with the manager.

#include "ad_fixture.h"

namespace rw::testing {
namespace {

// Takes the manager's Kestrel interstitial through load, show, close and destruction, and reads
// the outcome from the log, the advert screen and the count of interstitials created. Tests that
// need a finished load begin with loadedManager(); those that need one still in flight call
// startWith() with a 0.5 second fill and request the load themselves. Log checks that compare
// whole lists call mark() just before the step under test, so that earlier lines stay out.
class KestrelTest : public AdsTest {
 protected:
  AdManager& loadedManager(const FillPlan& plan = {FillKind::Fill, "", 0.0}) {
    AdManager& m = startWith({sequence({KI}, E, false)}, plan);
    // The extra 0.2 seconds lets the scheduled load begin and its zero-delay result arrive before
    // the test goes on.
    seconds(AdManager::kKestrelStartSeconds + 0.2);
    return m;
  }
  int created() { return networks_->kestrel().created(); }
  void closeShown() {
    // The screen accepts a close once its close button is due, so the wait runs 0.1 seconds past
    // that. The frame after the close lets its callback reach the manager.
    seconds(ads::AdScreen::kCloseButtonSeconds + 0.1);
    std::string why;
    ASSERT_TRUE(screen().close(&why)) << why;
    frames(1);
  }
};

TEST_F(KestrelTest, EachCallbackLogsItsLine) {
  AdManager& m = loadedManager();
  EXPECT_TRUE(logged("Interstitial ad loaded."));
  ASSERT_TRUE(m.ShowKesInterstitial());
  frames(1);
  EXPECT_TRUE(logged("Interstitial ad logged impression."));
  EXPECT_TRUE(screen().tap({640, 300}));
  frames(1);
  EXPECT_TRUE(logged("Interstitial ad clicked."));
  mark();
  closeShown();
  // A normal close: its activity's end afterwards logs nothing.
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"Interstitial ad did close."});
  EXPECT_TRUE(m.kestrelClosed());
}

TEST_F(KestrelTest, AnActivityThatGoesWithoutAClosePromptsTheGameToResume) {
  AdManager& m = loadedManager();
  ASSERT_TRUE(m.ShowKesInterstitial());
  frames(1);
  mark();
  std::string why;
  ASSERT_TRUE(screen().abandon(&why));
  frames(1);
  EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"Interstitial activity destroyed without being closed first.",
                                                      "Game should resume."}));
}

TEST_F(KestrelTest, AShowRightAfterAShowStartsALoadAndTheScheduledReloadAnother) {
  AdManager& m = loadedManager();
  const int start = created();
  ASSERT_TRUE(m.ShowKesInterstitial());
  EXPECT_FALSE(m.kestrelLoaded());
  EXPECT_FALSE(m.ShowKesInterstitial()) << "nothing is loaded right after a show";
  EXPECT_EQ(created(), start + 1);
  // 4.8 seconds stops just short of the reload; the next 0.3 brings the total to 5.1, just past
  // it.
  seconds(4.8);
  EXPECT_EQ(created(), start + 1);
  seconds(0.3);
  EXPECT_EQ(created(), start + 2) << "the reload five seconds after the show, whether or not it closed";
  EXPECT_EQ(shown(), "KESTRELINTERSTITIAL") << "the shown advert stays until it is closed";
  closeShown();
  EXPECT_TRUE(m.ShowKesInterstitial());
}

TEST_F(KestrelTest, AFailedLoadIsOnlyLoggedAndTheNextShowLoadsAgain) {
  AdManager& m = loadedManager({FillKind::Fail, "Placement is not set up", 0.0});
  EXPECT_EQ(countLogged("Interstitial ad failed to load with error: Placement is not set up"), 1);
  seconds(3);
  EXPECT_EQ(created(), 1) << "no retry of its own";
  // A new plan applies to later loads, so the show below still finds nothing, but the load it
  // starts gets filled.
  networks_->setPlan(NetworkId::Kestrel, {FillKind::Fill, "", 0.0});
  EXPECT_FALSE(m.ShowKesInterstitial());
  EXPECT_EQ(created(), 2);
  frames(2);
  EXPECT_TRUE(m.ShowKesInterstitial());
}

TEST_F(KestrelTest, AnObjectReplacedWhileLoadingIsReleased) {
  AdManager& m = startWith({sequence({KI}, E, false)}, {FillKind::Fill, "", 0.5});
  m.LoadKesInterstitial();
  frames(3);
  m.LoadKesInterstitial();
  // One second is longer than either 0.5 second fill, so an unreleased first object would have
  // logged a second line by now.
  seconds(1);
  EXPECT_EQ(countLogged("Interstitial ad loaded."), 1);
}

TEST_F(KestrelTest, TheInterstitialIsReleasedWithTheManager) {
  AdManager& m = startWith({sequence({KI}, E, false)}, {FillKind::Fill, "", 0.5});
  m.LoadKesInterstitial();
  frames(2);
  // Destroyed two frames into the load: the fill would come due during the next second and log its
  // line if the object were still listening.
  engine_->destroy(m.gameObject());
  seconds(1);
  EXPECT_FALSE(logged("Interstitial ad loaded."));
}

TEST_F(KestrelTest, CallbacksOfAShownAdvertDoNotReachADestroyedManager) {
  AdManager& m = loadedManager();
  ASSERT_TRUE(m.ShowKesInterstitial());
  frames(1);
  engine_->destroy(m.gameObject());
  frames(1);
  mark();
  // The advert stays on screen after its manager is gone, so it can still be closed and would fire
  // its close callback here.
  seconds(ads::AdScreen::kCloseButtonSeconds);
  std::string why;
  ASSERT_TRUE(screen().close(&why)) << why;
  frames(2);
  EXPECT_TRUE(logSinceMark().empty());
}

}  // namespace
}  // namespace rw::testing
