/*
 * Exercises the stored record of scores and unlocks: one best score for each player on a board,
 * the ranking built from them, and the date of each unlock. Rules about scores and dates are
 * tested on records in memory, while the later tests use files in a temporary folder to see what
 * survives a restart, a damaged file or a path that cannot be used. Times are passed in by the
 * caller as plain numbers, so the tests control who reached a score first.
 */
#include "platform/services/games/games_record.h"

#include <fstream>

#include <gtest/gtest.h>

#include "services_fixture.h"
#include "tests/support/test_log.h"

namespace rw::games {
namespace {

using rw::testing::TempFolder;

// Kit's 90 is there to be equalled by the player in the ranking test.
const std::vector<Rival> kRivals{{"Mara", 900}, {"Kit", 90}};

TEST(GamesRecord, KeepsEachPlayersBestScore) {
  auto record = GamesRecord::inMemory();
  struct Post {
    int64_t score;
    int64_t best;
  };
  // A lower or equal score is still a successful post, but leaves the best alone: 300 after 450
  // returns true and the best stays 450.
  const Post posts[] = {{150, 150}, {450, 450}, {300, 450}, {450, 450}, {600, 600}};
  for (const Post& p : posts) {
    SCOPED_TRACE(p.score);
    EXPECT_TRUE(record->postScore("board", "local", "Ada", p.score, 10));
    EXPECT_EQ(record->bestScore("board", "local"), p.best);
  }
  EXPECT_EQ(record->bestScore("other", "local"), std::nullopt);
}

TEST(GamesRecord, ScoresPastThirtyTwoBitsKeepEveryDigit) {
  auto record = GamesRecord::inMemory();
  // Two to the power of 40 has nothing but zeros in its low 32 bits, so a narrowed score would
  // read as 0. The second post is only one less and must still lose.
  const int64_t big = int64_t{1} << 40;
  record->postScore("board", "local", "Ada", big, 1);
  record->postScore("board", "local", "Ada", big - 1, 2);
  EXPECT_EQ(record->bestScore("board", "local"), big);
}

TEST(GamesRecord, RanksBestFirstAndEqualScoresByWhoGotThereFirst) {
  auto record = GamesRecord::inMemory();
  record->seed("board", kRivals);
  // Ada equals Kit at time 100. Ranks are not shared on a tie: Kit keeps second place and Ada gets
  // third.
  record->postScore("board", "local", "Ada", 90, 100);
  auto board = record->ranking("board");
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[0].playerName, "Mara");
  EXPECT_EQ(board[1].playerName, "Kit");  // reached 90 before Ada
  EXPECT_EQ(board[2].playerName, "Ada");
  EXPECT_EQ(board[2].rank, 3);
  EXPECT_EQ(board[2].playerId, "local");

  record->postScore("board", "local", "Ada", 1000, 200);
  board = record->ranking("board");
  EXPECT_EQ(board[0].playerName, "Ada");
  EXPECT_EQ(board[0].rank, 1);
}

TEST(GamesRecord, SeedingAgainLeavesTheBoardAsItIs) {
  auto record = GamesRecord::inMemory();
  record->seed("board", kRivals);
  // The same names come with a score of 5, yet Mara keeps 900 and no row is added. A rival is
  // stored under the id "rival:" followed by the name.
  record->seed("board", {{"Mara", 5}, {"Kit", 5}});
  EXPECT_EQ(record->ranking("board").size(), 2u);
  EXPECT_EQ(record->bestScore("board", "rival:Mara"), 900);
}

TEST(GamesRecord, NamesAndIdsAreStoredAsTheyAreNotRunAsSql) {
  auto record = GamesRecord::inMemory();
  // Quotes and SQL words have to come back character for character, as a name, a board and an
  // achievement id alike.
  const std::string name = "Robert'); DROP TABLE scores;--";
  EXPECT_TRUE(record->postScore("board'--", "local", name, 10, 1));
  EXPECT_TRUE(record->unlock("x' OR '1'='1", 5));
  auto board = record->ranking("board'--");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].playerName, name);
  EXPECT_EQ(record->unlockedAt("x' OR '1'='1"), 5);
  EXPECT_EQ(record->unlockedAt("anything"), std::nullopt);
}

TEST(GamesRecord, TheFirstUnlockKeepsItsDate) {
  auto record = GamesRecord::inMemory();
  EXPECT_TRUE(record->unlock("first", 1000));
  // Unlocking again succeeds without moving the date.
  EXPECT_TRUE(record->unlock("first", 2000));
  EXPECT_EQ(record->unlockedAt("first"), 1000);
}

TEST(GamesRecord, BoardAndUnlocksAreThereAfterARestart) {
  TempFolder folder;
  const auto file = GamesRecord::besideStore(folder.dir() / "progress.db");
  EXPECT_EQ(file, folder.dir() / "games.db");
  {
    // The inner block closes the first record before the file is opened again.
    GamesRecord record(file);
    EXPECT_TRUE(record.persistent());
    record.seed("board", kRivals);
    record.postScore("board", "local", "Ada", 450, 7);
    record.unlock("first", 1234);
  }
  GamesRecord again(file);
  EXPECT_EQ(again.bestScore("board", "local"), 450);
  EXPECT_EQ(again.unlockedAt("first"), 1234);
  // Two rivals and Ada.
  EXPECT_EQ(again.ranking("board").size(), 3u);
}

TEST(GamesRecord, ADamagedFileIsMovedAsideAndAFreshRecordStarts) {
  TempFolder folder;
  const auto file = folder.dir() / "games.db";
  {
    // The stream is closed at the end of its block, so all 4096 bytes are in the file before the
    // record opens it.
    std::ofstream out(file, std::ios::binary);
    out << std::string(4096, 'x');
  }
  // The log has to be listening before the record is built, because the damage is found and
  // reported while the file is opened.
  rw::testing::TestLog log;
  GamesRecord record(file);
  EXPECT_TRUE(record.persistent());
  EXPECT_TRUE(record.postScore("board", "local", "Ada", 10, 1));
  int asides = 0;
  // The name of the moved file goes on after this prefix, so files are matched by their beginning
  // and counted.
  for (const auto& entry : std::filesystem::directory_iterator(folder.dir()))
    asides += entry.path().filename().string().starts_with("games.db.corrupt-");
  EXPECT_EQ(asides, 1);
  bool told = false;
  for (const auto& line : log.lines()) told |= line.find("was damaged") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST(GamesRecord, AFolderThatCannotHoldTheFileLeavesARecordForTheRun) {
  TempFolder folder;
  const auto blocker = folder.dir() / "not-a-folder";
  // A plain file stands where the folder should be, so nothing can be created beneath it. The
  // record then works in memory and says so through persistent().
  std::ofstream(blocker) << "file";
  GamesRecord record(blocker / "games.db");
  EXPECT_FALSE(record.persistent());
  EXPECT_TRUE(record.postScore("board", "local", "Ada", 10, 1));
  EXPECT_EQ(record.bestScore("board", "local"), 10);
}

}  // namespace
}  // namespace rw::games
