/*
 * Checks how the text of a games catalogue becomes leaderboards and achievements, and what is
 * reported when it is malformed. Parsing does not stop at the first fault: problems are added to a
 * vector that the caller passes in, each with the path of the entry at fault, while good entries
 * are kept. Most cases parse text written in the test, and two go through loadCatalogue to a file,
 * one being the game's own catalogue and the other a path that does not exist.
 */
#include "platform/services/games/games_catalogue.h"

#include <gtest/gtest.h>

namespace rw::games {
namespace {

// Looks for part of a message, so a case can give only the path and complaint, and other problems
// may be present beside it.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const auto& p : problems) {
    if (p.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(GamesCatalogue, ReadsBoardsRivalsAndAchievements) {
  std::vector<std::string> problems;
  auto c = parseCatalogue(R"({
    "leaderboards": [ { "id": "b", "title": "Board", "rivals": [ { "name": "Mara", "score": 5000000000 } ] } ],
    "achievements": [ { "id": "a", "title": "First", "description": "Do it.", "icon": "trophy" } ] })",
                          "c.json", problems);
  ASSERT_TRUE(c);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_NE(c->leaderboard("b"), nullptr);
  // Five thousand million is more than 32 bits can hold (4294967295 at most), so the score has to
  // be read as a 64-bit number.
  EXPECT_EQ(c->leaderboard("b")->rivals.at(0).score, 5000000000);
  ASSERT_NE(c->achievement("a"), nullptr);
  EXPECT_EQ(c->achievement("a")->icon, "trophy");
  // "b" is the id of the leaderboard, and a lookup among the achievements must not find it.
  EXPECT_EQ(c->achievement("b"), nullptr);
}

// Paths count entries from 0, and a repeated name is reported at its second place, here rivals/1.
// The last case gives a leaderboard and an achievement the same id: ids must be unique across both
// lists.
TEST(GamesCatalogue, EachProblemNamesTheFileAndTheEntry) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {"[1, 2]", "[c.json] /: must be an object"},
      {"{ nope", "[c.json] /: not valid JSON"},
      {R"({"achievements": []})", "[c.json] /leaderboards: missing"},
      {R"({"leaderboards": [{"title": "B"}], "achievements": []})", "/leaderboards/0/id: missing"},
      {R"({"leaderboards": [{"id": "b", "title": "B", "rivals": [{"name": "M", "score": -1}]}], "achievements": []})",
       "/leaderboards/0/rivals/0/score: must not be negative"},
      {R"({"leaderboards": [{"id": "b", "title": "B", "rivals": [{"name": "M", "score": 1.5}]}], "achievements": []})",
       "/leaderboards/0/rivals/0/score: must be a whole number"},
      {R"({"leaderboards": [{"id": "b", "title": "B", "rivals": [{"name": "M", "score": 1}, {"name": "M", "score": 2}]}],
           "achievements": []})",
       "/leaderboards/0/rivals/1/name: \"M\" is on the board twice"},
      {R"({"leaderboards": [], "achievements": [{"id": "a", "title": "", "description": "d", "icon": "star"}]})",
       "/achievements/0/title: must be a non-empty string"},
      {R"({"leaderboards": [{"id": "a", "title": "B"}], "achievements": [{"id": "a", "title": "t", "description": "d", "icon": "star"}]})",
       "/achievements/0/id: \"a\" is used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> problems;
    parseCatalogue(c.json, "c.json", problems);
    // When this fails the vector may well be empty, so front() is called only after checking.
    EXPECT_TRUE(mentions(problems, c.problem)) << (problems.empty() ? "no problems" : problems.front());
  }
}

TEST(GamesCatalogue, KeepsTheGoodEntriesBesideABadOne) {
  std::vector<std::string> problems;
  auto c = parseCatalogue(R"({"leaderboards": [],
    "achievements": [ {"id": "a", "title": "t", "description": "d", "icon": "star"}, {"id": "b"} ]})",
                          "c.json", problems);
  ASSERT_TRUE(c);
  // The entry with nothing but an id is dropped and reported, and the one before it survives.
  EXPECT_EQ(c->achievements.size(), 1u);
  EXPECT_FALSE(problems.empty());
}

TEST(GamesCatalogue, TheGamesCatalogueReadsCleanly) {
  std::vector<std::string> problems;
  auto c = loadCatalogue(cataloguePath(RIDGEWAY_CONTENT_DIR), problems);
  ASSERT_TRUE(c);
  // The text after << is evaluated only when the check fails, which is when front() has something
  // to return.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(c->leaderboards.size(), 1u);
  EXPECT_GE(c->leaderboards[0].rivals.size(), 4u);
  EXPECT_GE(c->achievements.size(), 2u);
}

TEST(GamesCatalogue, AMissingFileIsAProblemNotACrash) {
  std::vector<std::string> problems;
  EXPECT_FALSE(loadCatalogue("/nonexistent/games_service.json", problems));
  EXPECT_TRUE(mentions(problems, "cannot be read"));
}

}  // namespace
}  // namespace rw::games
