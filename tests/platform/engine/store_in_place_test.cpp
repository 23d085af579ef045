// The store as a browser runs it: no writer thread, each write committed on
// the game's thread as it is made, and a copy after each commit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/engine/store.h"
#include "tests/support/test_log.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string storedInt(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string result = "<none>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT int_value FROM progress WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

class StoreInPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::restartLog();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("rw_store_in_place_" + std::to_string(::getpid()) + "_" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "progress.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Each copy after a commit records what the file held then.
  ProgressStoreOptions inPlace(const std::string& watchedKey, std::chrono::milliseconds busy = std::chrono::milliseconds(2000)) {
    ProgressStoreOptions options;
    options.busyTimeout = busy;
    options.commits.ownThread = false;
    options.commits.afterCommit = [this, watchedKey] { copies_.push_back(storedInt(file_, watchedKey)); };
    return options;
  }

  testing::TestLog log_;
  fs::path dir_;
  fs::path file_;
  std::vector<std::string> copies_;
};

TEST_F(StoreInPlaceTest, EachWriteIsInTheFileBeforeTheCallReturnsAndCopiedInOrder) {
  {
    ProgressStore store(file_, inPlace("TotalEarning"));
    ASSERT_TRUE(store.persistent());
    for (int coins : {40, 140, 240}) {
      store.setInt("TotalEarning", coins);
      EXPECT_EQ(storedInt(file_, "TotalEarning"), std::to_string(coins));
    }
    {
      auto together = store.transaction();
      store.setInt("TotalEarning", 340);
      store.setInt("UnlockedLevel", 2);
      EXPECT_EQ(storedInt(file_, "TotalEarning"), "240") << "a transaction commits when it ends";
    }
    EXPECT_EQ(storedInt(file_, "UnlockedLevel"), "2");
  }
  EXPECT_EQ(copies_, (std::vector<std::string>{"40", "140", "240", "340"}));
  ProgressStore reopened(file_, inPlace("TotalEarning"));
  EXPECT_EQ(reopened.getInt("TotalEarning"), 340);
  EXPECT_EQ(reopened.getInt("UnlockedLevel"), 2);
}

// Another program holding the file: the write waits in the pending log, no
// copy is made of a commit that did not happen, and the next write or flush
// saves it.
TEST_F(StoreInPlaceTest, ALockedFileIsTriedAgainWithTheNextWriteOrFlush) {
  ProgressStore store(file_, inPlace("Level", std::chrono::milliseconds(20)));
  store.setInt("Level", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.setInt("Level", 2);
  EXPECT_FALSE(store.flush(std::chrono::milliseconds(0)));
  EXPECT_EQ(copies_, (std::vector<std::string>{"1"}));
  EXPECT_EQ(store.unsavedCount(), 0u) << "the pending log holds it";
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store.setInt("Level", 3);
  EXPECT_EQ(storedInt(file_, "Level"), "3");
  EXPECT_TRUE(store.flush(std::chrono::milliseconds(0)));
  EXPECT_EQ(copies_, (std::vector<std::string>{"1", "3"}));
}

}  // namespace
}  // namespace rw
