// Rewarded videos of the mobile advert SDK and of the second network: a
// video watched to its end pays 100 coins once; skipped or closed early it
// pays nothing; the mobile SDK's video reloads after every close.

#include "ad_fixture.h"

namespace rw::testing {
namespace {

// Plays rewarded videos on both networks and checks the coins paid, the lines logged and the loads
// started. manager() returns with the Pylon video already loaded, while the Vexa network stays
// uninitialised until a test asks for it. act() ends the video on screen and runs two frames, so
// the reward has been paid and the next Pylon load has had time to finish when it returns.
class RewardedTest : public AdsTest {
 protected:
  AdManager& manager() {
    AdManager& m = startWith({sequence({PR}, VR, false)});
    frames(2);
    return m;
  }
  ads::LocalPylonRewardedVideo& video() {
    // The cast reaches the local implementation, whose load counter and reward event the tests use
    // directly.
    return static_cast<ads::LocalPylonRewardedVideo&>(networks_->pylon().rewardedVideo());
  }
  void act(const char* how) {
    std::string why;
    // A word other than "finish" or "skip" counts as a close.
    const bool ok = std::string(how) == "finish" ? screen().finish(&why)
                    : std::string(how) == "skip" ? screen().skip(&why)
                                                 : screen().close(&why);
    ASSERT_TRUE(ok) << why;
    frames(2);
  }
};

TEST_F(RewardedTest, WatchedToTheEndPaysSkippedOrClosedEarlyDoesNot) {
  struct Row {
    const char* network;
    const char* how;
    int paid;
    const char* line;
  };
  // A null line means the log is not compared for that row. For the Vexa rows the list must match
  // exactly, so a further line would fail the test too.
  const Row rows[] = {
      {"PYLONREWARDEDVIDEO", "finish", 100, nullptr},
      {"PYLONREWARDEDVIDEO", "skip", 0, nullptr},
      {"PYLONREWARDEDVIDEO", "close", 0, nullptr},
      {"VEXAADSREWARDEDVIDEO", "finish", 100, "Ad Finished. Rewarding player..."},
      {"VEXAADSREWARDEDVIDEO", "skip", 0, "Ad skipped. Son, I am dissapointed in you"},
      {"VEXAADSREWARDEDVIDEO", "close", 0, "Ad skipped. Son, I am dissapointed in you"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.network) + " " + row.how);
    AdManager& m = manager();
    const bool vexa = std::string(row.network) == "VEXAADSREWARDEDVIDEO";
    // Starting the manager leaves this network uninitialised, so it is initialised here and given
    // two frames to have its video ready.
    if (vexa) {
      m.initializeVexaAds();
      frames(2);
    }
    mark();
    ASSERT_TRUE(m.showAdNetwork(vexa ? VR : PR));
    EXPECT_EQ(shown(), row.network);
    // Read after the show and before the video ends, so the one extra load counted below belongs
    // to the close.
    const int loadsBefore = video().loadsStarted();
    act(row.how);
    EXPECT_EQ(coins(), row.paid);
    if (row.line) {
      EXPECT_EQ(logSinceMark(), std::vector<std::string>{row.line});
    }
    if (!vexa) {
      EXPECT_EQ(video().loadsStarted(), loadsBefore + 1) << "every close starts the next load";
    }
    // Each row needs a fresh store: without this the 100 coins from the first row would still be
    // there when the second expects 0. The final SetUp() is matched by the TearDown() the test
    // framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(RewardedTest, TwoWatchedVideosPayTwoHundred) {
  AdManager& m = manager();
  ASSERT_TRUE(m.ShowPylonRewardedVideo());
  act("finish");
  frames(2);
  ASSERT_TRUE(m.ShowPylonRewardedVideo()) << "the next video loaded after the first closed";
  act("finish");
  EXPECT_EQ(coins(), 200);
}

TEST_F(RewardedTest, ARewardThatComesTwiceForOneVideoPaysOnce) {
  AdManager& m = manager();
  ASSERT_TRUE(m.ShowPylonRewardedVideo());
  act("finish");
  // Emits a reward with no new show before it, so the 100 coins already paid must stay as they
  // are.
  video().onAdRewarded.emit(ads::Reward{"coins", 100});
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(logged("AdManager: a second reward for one rewarded video; nothing paid"));
}

TEST_F(RewardedTest, ThePlayersCoinsGrowFromWhatTheyHad) {
  AdManager& m = manager();
  // 2147483600 + 100 would be 2147483700, which is 53 over the largest 32-bit int, so the total
  // stops at 2147483647.
  store_->setInt("TotalEarning", 2147483600);
  m.RewardedAdReward();
  EXPECT_EQ(coins(), 2147483647) << "kept at the limit rather than wrapping round";
  store_->setInt("TotalEarning", 250);
  m.RewardedAdReward();
  EXPECT_EQ(coins(), 350);
}

TEST_F(RewardedTest, AShowThatFindsNothingRequestsTheNextVideo) {
  AdManager& m = manager();
  // The loaded video is still there to show; the empty plan affects the reload after it, which
  // leaves the later show with nothing.
  networks_->setPlan(NetworkId::Pylon, {FillKind::Empty, "", 0.0});
  ASSERT_TRUE(m.ShowPylonRewardedVideo());
  act("skip");
  frames(2);
  // Taken once the reload after the skip has been counted, so the single extra load comes from the
  // failed show.
  const int loads = video().loadsStarted();
  EXPECT_FALSE(m.ShowPylonRewardedVideo());
  frames(2);
  EXPECT_EQ(video().loadsStarted(), loads + 1);
}

TEST_F(RewardedTest, TheSecondNetworksVideoIsNeverReadyBeforeAnInterstitialRequestInitialisesIt) {
  AdManager& m = manager();
  // Three seconds pass to show that waiting alone does not make the video ready.
  seconds(3);
  EXPECT_FALSE(m.ShowVexaRewardedVideo(AdManager::kVexaRewardedZone));
  EXPECT_FALSE(networks_->vexa().isInitialized()) << "the rewarded show does not initialise the network";
  EXPECT_FALSE(m.ShowVexaAds()) << "the interstitial request initialises it and finds nothing yet";
  EXPECT_EQ(networks_->vexa().gameId(), "vexa-game");
  frames(2);
  EXPECT_TRUE(m.ShowVexaRewardedVideo(AdManager::kVexaRewardedZone));
}

TEST_F(RewardedTest, AFinishedResultThatComesTwiceForOneVideoPaysOnce) {
  AdManager& m = manager();
  // A network that reports a finish twice for one show.
  struct TwiceVexa : ads::VexaAds {
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return true; }
    void initialize(const std::string&) override {}
    bool isReady(const std::string&) const override { return true; }
    void show() override {}
    // Calls back twice before returning, so both results arrive inside a single show.
    void show(const std::string&, ads::ShowOptions options) override {
      options.resultCallback(ads::ShowResult::Finished);
      options.resultCallback(ads::ShowResult::Finished);
    }
  } twice;
  // The manager now reaches this local object through the bundle. It must be swapped back before
  // the test body ends, because the bundle outlives it; the checks in between are EXPECTs, which
  // do not return early, so the restoring line is reached.
  bundle_.vexa = &twice;
  EXPECT_TRUE(m.ShowVexaRewardedVideo(AdManager::kVexaRewardedZone));
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(countLogged("Ad Finished. Rewarding player..."), 1);
  bundle_.vexa = &networks_->vexa();
}

TEST_F(RewardedTest, SecondNetworkResultsLogTheirLines) {
  AdManager& m = manager();
  // Passes the result straight to the handler, so no video has to be played to a failure.
  m.AdCallbackhandler(ads::ShowResult::Failed);
  EXPECT_TRUE(logged("I swear this has never happened to me before"));
  EXPECT_EQ(coins(), 0);
}

TEST_F(RewardedTest, AnUnsupportedSecondNetworkIsNeverInitialised) {
  AdManager& m = manager();
  networks_->vexa().setSupported(false);
  EXPECT_FALSE(m.ShowVexaAds());
  EXPECT_FALSE(networks_->vexa().isInitialized());
  EXPECT_FALSE(m.ShowVexaRewardedVideo(AdManager::kVexaRewardedZone));
}

}  // namespace
}  // namespace rw::testing
