// The game's advert manager content: the sequences every screen asks for,
// each with a rotation that shows something, all three networks in use, a
// rewarded sequence that can pay, a release date on the calendar.

#include <fstream>
#include <set>
#include <sstream>

#include "ad_fixture.h"

namespace rw::testing {
namespace {

class AdvertContentTest : public AdsTest {
 protected:
  AdManager& gameManager() {
    std::ifstream in(std::filesystem::path(RIDGEWAY_CONTENT_DIR) / "prefabs" / "advert_manager.json");
    std::stringstream text;
    text << in.rdbuf();
    content_.write("prefabs/advert_manager.json", text.str());
    content_.scene("First", R"([{"name": "AdManager", "prefab": "advert_manager"}])");
    boot();
    load("First");
    frames(1);
    AdManager* m = AdManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
};

TEST_F(AdvertContentTest, EverySequenceTheScreensAskForShowsSomethingAndAllNetworksAreUsed) {
  AdManager& m = gameManager();
  ASSERT_GE(m.adSequences.size(), 6u);
  std::set<int> used;
  for (size_t i = 0; i < m.adSequences.size(); ++i) {
    SCOPED_TRACE(i);
    const AdSequence& s = m.adSequences[i];
    ASSERT_FALSE(s.adSequence.empty());
    used.insert(s.adSequence.begin(), s.adSequence.end());
    used.insert(s.failOver);
    if (i == 4) continue;  // no screen asks for it
    bool anAdvert = false;
    for (int n : s.adSequence) anAdvert = anAdvert || (n != E && n != KR);
    EXPECT_TRUE(anAdvert);
  }
  for (int network : {PI, VA, KI, PR, VR}) EXPECT_TRUE(used.contains(network)) << adNetworkName(network);
  std::vector<std::string> problems;
  m.checkContent(problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(AdvertContentTest, TheFreeCoinOfferPaysFromItsFirstPress) {
  AdManager& m = gameManager();
  const AdSequence& rewarded = m.adSequences[5];
  EXPECT_FALSE(rewarded.skipFirst);
  for (int n : rewarded.adSequence) EXPECT_TRUE(n == PR || n == VR) << n;
  // Its failover is the mobile SDK's video, which is loading from start-up: the second network's
  // video is never ready before one of that network's interstitials has been asked for.
  EXPECT_EQ(rewarded.failOver, PR);
  frames(2);
  m.ShowSequence(5);
  EXPECT_EQ(shown(), "PYLONREWARDEDVIDEO");
  std::string why;
  ASSERT_TRUE(screen().finish(&why));
  frames(2);
  EXPECT_EQ(coins(), 100);
  m.ShowSequence(5);  // the second network's turn; not initialised, so the failover plays
  EXPECT_EQ(shown(), "PYLONREWARDEDVIDEO");
}

TEST_F(AdvertContentTest, TheReleaseDateIsOnTheCalendar) {
  AdManager& m = gameManager();
  EXPECT_TRUE(LocalDateTime::midnight(m.Year, m.Month, m.Day).has_value());
  EXPECT_EQ(m.releaseDate(), *LocalDateTime::midnight(m.Year, m.Month, m.Day));
}

}  // namespace
}  // namespace rw::testing
