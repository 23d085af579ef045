// The three banner slots: each show of a slot requests and shows a fresh
// view, a second show while showing does nothing, a hide only hides.

#include "ad_fixture.h"

namespace rw::testing {
namespace {

// Drives the advert manager's three banner slots against the local networks and compares the
// showing flags, the count of views created, the banners on the screen and the log. The tests get
// their manager from one helper that boots the engine, loads an empty scene and gives the new
// manager a frame to start. A show makes its request at once but the banner appears only after its
// load, so two frames are stepped before the screen is looked at.
class BannerTest : public AdsTest {
 protected:
  // The positions are set while the manager's object is still inactive, so it wakes with them. The
  // rectangle's is left alone so that its default can be checked.
  AdManager& manager() {
    boot();
    load("Ads");
    AdManager& m = addManager([](AdManager& a) {
      a.pylonBannerPosition = static_cast<int>(ads::AdPosition::Bottom);
      a.pylonBannerPosition02 = static_cast<int>(ads::AdPosition::TopRight);
    });
    frames(1);
    return m;
  }
  int views() { return networks_->pylon().bannerViewsCreated(); }
  bool onScreen(const std::shared_ptr<ads::PylonBannerView>& view) {
    return view && networks_->pylon().onScreen(*view);
  }
};

TEST_F(BannerTest, RequestCountsFollowTheShowingFlags) {
  struct Slot {
    const char* name;
    void (AdManager::*show)();
    void (AdManager::*hide)();
    bool (AdManager::*showing)() const;
    std::shared_ptr<ads::PylonBannerView> Pylon::*view;
  };
  const Slot slots[] = {
      {"first", &AdManager::ShowBanner, &AdManager::HideBanner, &AdManager::showingBanner, &Pylon::bannerView},
      {"second", &AdManager::ShowBanner02, &AdManager::HideBanner02, &AdManager::showingBanner02,
       &Pylon::bannerView02},
      {"rectangle", &AdManager::ShowPylonBannerRectangle, &AdManager::HidePylonBannerRectangle,
       &AdManager::showingRectangle, &Pylon::bannerViewRectangle},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(slot.name);
    AdManager& m = manager();
    const int start = views();
    (m.*slot.hide)();  // never requested: nothing happens
    EXPECT_EQ(views(), start);
    EXPECT_FALSE((m.*slot.showing)());

    (m.*slot.show)();
    (m.*slot.show)();
    EXPECT_EQ(views(), start + 1) << "two shows in a row make one request";
    EXPECT_TRUE((m.*slot.showing)());
    // This copy of the shared pointer keeps the view alive after the slot takes a new one, so it
    // can still be asked about at the end.
    auto first = m.pylon().*slot.view;
    EXPECT_FALSE(onScreen(first)) << "a banner appears once its advert has loaded";
    frames(2);
    EXPECT_TRUE(onScreen(first));

    (m.*slot.hide)();
    EXPECT_FALSE((m.*slot.showing)());
    EXPECT_FALSE(onScreen(first));
    EXPECT_EQ(views(), start + 1) << "a hide only hides";

    (m.*slot.show)();
    EXPECT_EQ(views(), start + 2) << "hide then show makes a new request";
    frames(2);
    EXPECT_TRUE(onScreen(m.pylon().*slot.view));
    EXPECT_FALSE(onScreen(first)) << "the view a new request replaces is gone for good";
    // The engine must go before SetUp replaces the store it was given. Fresh networks and a fresh
    // manager also keep this slot's views out of the next slot's counts.
    TearDown();
    SetUp();
  }
}

TEST_F(BannerTest, SlotsUseTheirOwnIdentifierSizeAndPosition) {
  AdManager& m = manager();
  // The entries are checked below in the order of these calls: first slot, second slot, rectangle.
  m.ShowBanner();
  m.ShowBanner02();
  m.ShowPylonBannerRectangle();
  frames(2);
  const auto& banners = screen().banners();
  ASSERT_EQ(banners.size(), 3u);
  EXPECT_EQ(banners[0].size, ads::AdSize::Banner);
  EXPECT_EQ(banners[0].position, ads::AdPosition::Bottom);
  EXPECT_EQ(banners[1].size, ads::AdSize::Banner);
  EXPECT_EQ(banners[1].position, ads::AdPosition::TopRight);
  EXPECT_EQ(banners[2].size, ads::AdSize::MediumRectangle);
  EXPECT_EQ(banners[2].position, ads::AdPosition::BottomLeft) << "the rectangle's default position";
  // Every banner request carries the one extra.
  EXPECT_EQ(networks_->pylon().lastRequest().extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST_F(BannerTest, WorkingCopiesOfTheIdentifiersAreTakenOnce) {
  AdManager& m = manager();
  // The manager has already woken with "unit-banner" and "unit-rectangle" and run a frame, but has
  // requested no banner yet.
  m.aSPylonBannerID = "changed-later";
  m.aSPylonRectangleBannerID = "rectangle-changed";
  m.ShowBanner();
  m.ShowPylonBannerRectangle();
  frames(2);
  // A later change has no effect on the working copy; the rectangle reads its setting at each request.
  ASSERT_EQ(screen().banners().size(), 2u);
  EXPECT_EQ(screen().banners()[0].adUnitId, "unit-banner");
  EXPECT_EQ(screen().banners()[1].adUnitId, "rectangle-changed");
  // The log line comes with every use of Instance.
  mark();
  EXPECT_EQ(AdManager::Instance(), &m);
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"initialize called..."});
}

TEST_F(BannerTest, OnlyTheFirstSlotLogsItsEvents) {
  AdManager& m = manager();
  mark();
  m.ShowBanner02();
  m.ShowPylonBannerRectangle();
  // Both loads finish in these frames, so an empty log means that the slots are silent, not that
  // they are still waiting.
  frames(2);
  EXPECT_TRUE(logSinceMark().empty());
  m.ShowBanner();
  frames(2);
  EXPECT_EQ(logSinceMark(), std::vector<std::string>{"HandleAdLoaded event received."});

  // A tap opens the advert and comes straight back: opened, then both closed handlers in order.
  mark();
  // The first slot was shown last, so its banner is the last entry. It is the one to tap, as its
  // events are logged.
  const auto& b = screen().banners().back();
  const glm::vec4 r = ads::AdScreen::bannerRect(b.size, b.position, {0, 0, 1280, 720});
  EXPECT_TRUE(screen().tap({r.x + 5, r.y + 5}));
  frames(1);
  EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"HandleAdOpened event received", "HandleAdClosing event received",
                                                      "HandleAdClosed event received"}));

  mark();
  networks_->setPlan(NetworkId::Pylon, {FillKind::Fail, "Request timed out", 0.0});
  // The slot is still marked as showing, and a show would then make no request and so no failure.
  // The hide clears that flag.
  m.HideBanner();
  m.ShowBanner();
  frames(2);
  EXPECT_EQ(logSinceMark(),
            std::vector<std::string>{"HandleFailedToReceiveAd event received with message: Request timed out"});
}

}  // namespace
}  // namespace rw::testing
