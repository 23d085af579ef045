// The one manager of the run: found by Instance, surviving scene changes, a
// later copy destroying its own object, the start-up schedule, and the
// release date that gates the cross-promotion icons.

#include "ad_fixture.h"
#include "game/ads/marketing_icon_script.h"

namespace rw::testing {
namespace {

// Follows the advert manager through a run: scenes made from this JSON are loaded and frames
// stepped, then the tests check what Instance returns, which roots are left in the active and
// persistent scenes, what was logged and what the networks created. The child's Probe records life
// events in the journal, which shows whether a whole object was destroyed. The date tests fix the
// device clock, and the icon tests pick times on either side of the 15 March 2024 set here.
const char* kManagerJson = R"({"name": "Adverts", "components": [{"type": "AdManager",
    "aSPylonBannerID": "unit-banner", "aSPylonRewardedID": "unit-rewarded", "KesInterstitialID": "kestrel-placement",
    "Day": 15, "Month": 3, "Year": 2024,
    "adSequences": [{"adSequence": [2], "failOver": -1, "skipFirst": true}]}],
  "children": [{"name": "Part", "components": [{"type": "Probe"}]}]})";

std::vector<std::string> rootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (const GameObject* o : scene.roots()) {
    // An object marked destroyed is left out even if the scene still lists it.
    if (!o->destroyed()) names.push_back(o->name());
  }
  return names;
}

using LifecycleTest = AdsTest;

TEST_F(LifecycleTest, InstanceIsNoneWithoutAnActiveManagerAndLogsNothing) {
  // Scene files are written before boot, because boot scans the content folder for them.
  content_.scene("Idle", R"([{"name": "Adverts", "active": false, "components": [{"type": "AdManager"}]}])");
  boot();
  load("Ads");
  EXPECT_EQ(AdManager::Instance(), nullptr);
  load("Idle");
  EXPECT_EQ(AdManager::Instance(), nullptr) << "a manager on an inactive object is not found";
  EXPECT_FALSE(logged("initialize called..."));
}

TEST_F(LifecycleTest, TheFirstManagerSurvivesAndACopyInALaterSceneDestroysItsWholeObject) {
  content_.scene("First", std::string("[") + kManagerJson + "]");
  content_.scene("Second", std::string("[") + kManagerJson + R"(, {"name": "Screen"}])");
  boot();
  load("First");
  AdManager* first = AdManager::Instance();
  ASSERT_NE(first, nullptr);
  frames(1);
  first->ShowSequence(0);  // the skipped first request
  // Drops the events of the first manager's child, so that what the journal holds later comes from
  // the second load.
  journal().clear();

  load("Second");
  frames(1);
  EXPECT_EQ(AdManager::Instance(), first);
  EXPECT_EQ(rootNames(*engine_->activeScene()), std::vector<std::string>{"Screen"});
  EXPECT_EQ(rootNames(engine_->persistentScene()), std::vector<std::string>{"Adverts"});
  // The copy's child went with it; the first manager's child lives on.
  EXPECT_EQ(journal().text(), "Adverts/Part.Awake Adverts/Part.OnEnable Adverts/Part.OnDisable Adverts/Part.OnDestroy");
  // The sequence's state lives as long as the first manager: its second request is counted.
  mark();
  first->ShowSequence(0);
  // The rotation has one entry, so the new count wraps from 1 back to 0. With fresh state this
  // request would be the skipped first one and would log nothing.
  EXPECT_EQ(logSinceMark().front(), "0");
}

TEST_F(LifecycleTest, AScreenThatAsksFirstRecordsTheManagerWithoutDestroyingIt) {
  // The screen is listed ahead of the manager so that its Awake asks for Instance before the
  // manager has woken.
  content_.scene("First", std::string(R"([{"name": "Screen", "components": [{"type": "Probe"}]}, )") + kManagerJson + "]");
  AdManager* seen = nullptr;
  Probe::on("Screen", "Awake", [&](Probe&) { seen = AdManager::Instance(); });
  boot();
  load("First");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(AdManager::Instance(), seen);
  // The manager is already on record when it wakes, so it has to recognise itself there and not
  // take itself for a later copy.
  EXPECT_FALSE(seen->gameObject().destroyed());
  EXPECT_EQ(rootNames(engine_->persistentScene()), std::vector<std::string>{"Adverts"});
}

TEST_F(LifecycleTest, StartUpRequestsTheRewardedVideoAndLoadsTheThirdNetworkAfterTwoSeconds) {
  content_.scene("First", std::string("[") + kManagerJson + "]");
  boot();
  load("First");
  EXPECT_EQ(countLogged("initialize called..."), 1) << "creation initialises";
  EXPECT_EQ(networks_->pylon().rewardedVideo().isLoaded(), false);
  frames(1);
  EXPECT_EQ(countLogged("initialize called..."), 2) << "and so does the start before the first frame";
  // The cast holds because the fixture builds the local networks; the local type adds the load
  // count and the identifier.
  auto& video = static_cast<ads::LocalPylonRewardedVideo&>(networks_->pylon().rewardedVideo());
  EXPECT_EQ(video.loadsStarted(), 1);
  EXPECT_EQ(video.adUnitId(), "unit-rewarded");
  frames(1);
  EXPECT_TRUE(networks_->pylon().initialized());
  EXPECT_TRUE(video.isLoaded());
  EXPECT_FALSE(networks_->vexa().isInitialized()) << "the second network waits for its first interstitial request";

  // Two frames have run, and 1.8 s adds 108, which makes 110 frames or about 1.83 s, just short of
  // the two seconds. The 0.3 s after it adds 18, for 128 frames or about 2.13 s, just past them.
  seconds(1.8);
  EXPECT_EQ(networks_->kestrel().created(), 0);
  seconds(0.3);
  EXPECT_EQ(networks_->kestrel().created(), 1);
  frames(2);
  EXPECT_TRUE(logged("Interstitial ad loaded."));
  EXPECT_TRUE(AdManager::Instance()->kestrelLoaded());
}

TEST_F(LifecycleTest, AManagerDestroyedWithItsStartUpLoadPendingLeavesNothingBehind) {
  content_.scene("First", std::string("[") + kManagerJson + "]");
  boot();
  load("First");
  frames(1);
  AdManager* m = AdManager::Instance();
  ASSERT_NE(m, nullptr);
  m->ShowBanner();
  frames(2);
  engine_->destroy(m->gameObject());
  frames(1);
  // Instance can find and record a manager by itself, so the bare record is checked first.
  EXPECT_EQ(AdManager::recorded(), nullptr);
  EXPECT_TRUE(screen().banners().empty()) << "its banner went with it";
  seconds(3);
  EXPECT_EQ(networks_->kestrel().created(), 0) << "the delayed load went with the manager";
  // The shared rewarded video no longer calls into it.
  const int before = coins();
  // The video belongs to the networks and outlives the manager. A handler left connected would run
  // on a destroyed manager or pay out the 100 coins.
  networks_->pylon().rewardedVideo().onAdRewarded.emit(ads::Reward{"coins", 100});
  networks_->pylon().rewardedVideo().onAdClosed.emit();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(AdManager::Instance(), nullptr);
}

TEST_F(LifecycleTest, TheReleaseDateHasComeFromMidnightAtTheStartOfTheDay) {
  struct Row {
    int day, month, year;
    const char* now;
    bool come;
  };
  // The rows sit on the edge of midnight. 31 December 2023 has a later day and month than 15 March
  // 2024 but an earlier year, so comparing field by field would fail there. The impossible dates
  // in 2023 and 2030 are checked with the clock in 2001, so a true answer cannot come from the
  // clock having passed them.
  const Row rows[] = {
      {15, 3, 2024, "2024-03-14 23:59:59", false},
      {15, 3, 2024, "2024-03-15 00:00:00", true},
      {15, 3, 2024, "2024-03-15 00:00:01", true},
      {15, 3, 2024, "2031-01-01 12:00:00", true},
      {15, 3, 2024, "2023-12-31 23:59:59", false},
      {29, 2, 2024, "2024-02-28 23:59:59", false},
      {29, 2, 2024, "2024-02-29 00:00:00", true},
      // Dates that are not on the calendar have always come.
      {0, 3, 2024, "0001-01-01 00:00:00", true},
      {29, 2, 2023, "2001-01-01 00:00:00", true},
      {31, 4, 2030, "2001-01-01 00:00:00", true},
      {1, 13, 2030, "2001-01-01 00:00:00", true},
      {1, 1, 0, "2001-01-01 00:00:00", true},
      {0, 0, 0, "2001-01-01 00:00:00", true},
  };
  boot();
  load("Ads");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month) + "-" + std::to_string(row.day) +
                 " at " + row.now);
    AdManager& m = addManager([&](AdManager& a) {
      a.Day = row.day;
      a.Month = row.month;
      a.Year = row.year;
    });
    deviceClock_.fix(*LocalDateTime::parse(row.now));
    EXPECT_TRUE(m.ShowAdsForTimeCheck()) << "before the first frame no date is built yet";
    frames(1);
    EXPECT_EQ(m.ShowAdsForTimeCheck(), row.come);
    // With this manager still alive, the next row's would be a later copy and would destroy its
    // own object.
    engine_->destroy(m.gameObject());
    frames(1);
  }
}

class MarketingIconsTest : public AdsTest {
 protected:
  // One icon starts active and the other inactive, so both showing and hiding have to be done by
  // the script. The clock is fixed before the load because the script checks the date only once in
  // a visit.
  void visit(bool withManager, const char* now) {
    std::string objects = R"([)";
    if (withManager) objects += std::string(kManagerJson) + ", ";
    objects += R"({"name": "Icons", "components": [{"type": "MarketingIconScript",
                   "marketingICONS": ["/Icons/Ad1", "/Icons/Ad2"]}],
                  "children": [{"name": "Ad1"}, {"name": "Ad2", "active": false}]}])";
    content_.scene("Menu", objects);
    boot();
    deviceClock_.fix(*LocalDateTime::parse(now));
    load("Menu");
    frames(1);
  }
  bool iconShown(const char* path) { return engine_->findByPath(path)->activeSelf(); }
};

TEST_F(MarketingIconsTest, IconsShowOnlyOnceTheReleaseDateHasCome) {
  struct Row {
    bool manager;
    const char* now;
    bool shown;
  };
  // The last row's clock is years past the date, so only the absence of a manager can keep its
  // icons hidden.
  const Row rows[] = {{true, "2024-03-15 00:00:00", true}, {true, "2024-03-14 23:59:59", false},
                      {false, "2030-01-01 00:00:00", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.now) + (row.manager ? " with a manager" : " without one"));
    visit(row.manager, row.now);
    EXPECT_EQ(iconShown("/Icons/Ad1"), row.shown);
    EXPECT_EQ(iconShown("/Icons/Ad2"), row.shown);
    // The check is not repeated during the visit.
    deviceClock_.fix(*LocalDateTime::parse("2040-01-01 00:00:00"));
    // With the clock now in 2040, a repeated check would turn the second row's icons on during
    // these frames.
    frames(5);
    EXPECT_EQ(iconShown("/Icons/Ad1"), row.shown);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace rw::testing
