// Advert sequences: the rotation, the skipped first request, the one
// failover, and the entries that show nothing and count as shown.

#include "ad_fixture.h"

namespace rw::testing {
namespace {

class SequenceTest : public AdsTest {
 protected:
  // Six sequences: the one under test first, the rest empty slots.
  AdManager& startWithSequence(AdSequence s, const std::vector<NetworkId>& empty = {}) {
    std::vector<AdSequence> all{std::move(s)};
    while (all.size() < 6) all.push_back(sequence({E}));
    AdManager& m = startWith(std::move(all));
    for (NetworkId n : empty) networks_->setPlan(n, {FillKind::Empty, "", 0.0});
    return m;
  }
  // Gets every network ready: the first interstitial requested, the second network initialised,
  // the third network's start-up load done.
  void warmUp(AdManager& m) {
    m.initializePylonInterstitial();
    m.initializeVexaAds();
    seconds(AdManager::kKestrelStartSeconds + 0.2);
    mark();
  }
  // The next request: what it put on screen, then that advert closed and its reloads done.
  std::string request(AdManager& m, int sequenceId = 0) {
    const size_t before = screen().fullScreen().size();
    m.ShowSequence(sequenceId);
    const std::string what = screen().fullScreen().size() > before ? shown() : "none";
    if (what != "none") {
      seconds(ads::AdScreen::kCloseButtonSeconds + 0.1);
      std::string why;
      EXPECT_TRUE(screen().close(&why)) << why;
      frames(3);
    }
    return what;
  }
};

TEST_F(SequenceTest, RotationFailoverAndSkippedFirstRequest) {
  struct Row {
    const char* name;
    AdSequence s;
    std::vector<NetworkId> empty;
    bool warm;
    std::vector<const char*> shows;
  };
  const Row rows[] = {
      {"the first request of a skip-first sequence shows nothing, the second shows entry 0",
       sequence({PI, VA}, KI, true), {}, true, {"none", "PYLONINTERSTITIAL", "VEXAADS", "PYLONINTERSTITIAL"}},
      {"without skip-first the first request shows entry 0",
       sequence({PI, VA}, KI, false), {}, true, {"PYLONINTERSTITIAL", "VEXAADS", "PYLONINTERSTITIAL"}},
      {"a sequence of one entry shows that entry every time", sequence({VA}, KI, false), {}, true,
       {"VEXAADS", "VEXAADS", "VEXAADS"}},
      {"an entry with nothing ready falls back to the failover once",
       sequence({PI, VA}, KI, true), {NetworkId::Vexa}, true,
       {"none", "PYLONINTERSTITIAL", "KESTRELINTERSTITIAL", "PYLONINTERSTITIAL"}},
      {"a failover equal to the entry is not tried again", sequence({KI}, KI, false), {NetworkId::Kestrel}, false,
       {"none", "none"}},
      {"EMPTY is a slot without an advert and tries no failover", sequence({E, VA}, KI, false), {}, true,
       {"none", "VEXAADS", "none", "VEXAADS"}},
      {"numbers that name no network, and the third network's rewarded video, show nothing",
       sequence({1, 6, 8, -2, KR}, KI, false), {}, true, {"none", "none", "none", "none", "none"}},
      {"the first interstitial of the run is not loaded yet, so the failover shows",
       sequence({PI}, KI, false), {}, false, {"KESTRELINTERSTITIAL"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdManager& m = startWithSequence(row.s, row.empty);
    if (row.warm) warmUp(m);
    else if (row.shows.front() == std::string("KESTRELINTERSTITIAL")) seconds(AdManager::kKestrelStartSeconds + 0.2);
    std::vector<std::string> got;
    for (size_t i = 0; i < row.shows.size(); ++i) got.push_back(request(m));
    EXPECT_EQ(got, std::vector<std::string>(row.shows.begin(), row.shows.end()));
    TearDown();
    SetUp();
  }
}

TEST_F(SequenceTest, AFailoverEqualToTheEntryMakesOneAttemptOnly) {
  AdManager& m = startWithSequence(sequence({KI}, KI, false), {NetworkId::Kestrel});
  const int before = networks_->kestrel().created();
  m.ShowSequence(0);
  // The entry found nothing loaded and started one fresh load; the failover, being the same, did not.
  EXPECT_EQ(networks_->kestrel().created(), before + 1);
  EXPECT_EQ(shown(), "none");
}

TEST_F(SequenceTest, EachAcceptedRequestLogsTheNewCountThenTheNetwork) {
  AdManager& m = startWithSequence(sequence({PI, VA, E}, E, true));
  mark();
  m.ShowSequence(0);  // skipped: nothing logged
  EXPECT_TRUE(logSinceMark().empty());
  for (const char* expected : {"1", "2", "0", "1"}) {
    mark();
    m.ShowSequence(0);
    const auto lines = logSinceMark();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], expected);
  }
  // The network's name follows the count: the fourth request read entry 0 again.
  const auto lines = logSinceMark();
  EXPECT_EQ(lines[1], "PYLONINTERSTITIAL");
  EXPECT_EQ(m.adSequences[0].Count(), 1);
}

TEST_F(SequenceTest, ASequenceNumberOutsideTheListDoesNothing) {
  AdManager& m = startWithSequence(sequence({VA}, KI, false));
  m.ShowSequence(2);
  ASSERT_EQ(m.currentSequence(), 2);
  for (int outside : {6, 9, -1, 1000}) {
    SCOPED_TRACE(outside);
    mark();
    m.ShowSequence(outside);
    EXPECT_EQ(m.currentSequence(), 2);
    EXPECT_TRUE(logSinceMark().empty());
    EXPECT_EQ(shown(), "none");
  }
}

TEST_F(SequenceTest, AnEmptyRotationShowsNothingInsteadOfDividingByZero) {
  AdManager& m = startWithSequence(sequence({}, KI, false));
  seconds(AdManager::kKestrelStartSeconds + 0.2);
  mark();
  m.ShowSequence(0);
  m.ShowSequence(0);
  EXPECT_EQ(shown(), "none");
  EXPECT_EQ(m.currentSequence(), 0);
  EXPECT_EQ(countLogged("AdManager: sequence 0 has no networks in its rotation; nothing shown"), 2);
  std::vector<std::string> problems;
  m.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "adSequences[0].adSequence is empty; the sequence can show nothing");
}

TEST_F(SequenceTest, DirectShowsCountValuesWithoutAnAdvertAsShown) {
  AdManager& m = startWithSequence(sequence({E}));
  struct Row {
    int value;
    bool shown;
  };
  // Nothing is loaded yet: every real network reports false, every other value true.
  const Row rows[] = {{E, true}, {PI, false}, {1, true}, {VA, false}, {KI, false}, {PR, true},
                      {VR, false}, {6, true}, {KR, true}, {8, true}, {-2, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    if (row.value == PR) {
      // The rewarded video has loaded since start-up; it shows.
      EXPECT_TRUE(m.showAdNetwork(row.value));
      clearScreen();
      continue;
    }
    EXPECT_EQ(m.showAdNetwork(row.value), row.shown);
  }
}

TEST_F(SequenceTest, DefaultFailoverShowsTheCurrentSequencesFailoverUnlessItIsTheCurrentNetwork) {
  std::vector<AdSequence> all{sequence({E}, E), sequence({E}, VA)};
  while (all.size() < 6) all.push_back(sequence({E}));
  AdManager& m = startWith(std::move(all));
  m.initializeVexaAds();
  frames(2);
  m.ShowSequence(1);  // skipped, but it makes sequence 1 the current one
  ASSERT_EQ(m.currentSequence(), 1);
  m.ShowDefaultFailover(AdNetwork::VEXAADS);
  EXPECT_EQ(shown(), "none");
  m.ShowDefaultFailover(AdNetwork::PYLONINTERSTITIAL);
  EXPECT_EQ(shown(), "VEXAADS");
}

}  // namespace
}  // namespace rw::testing
