// The progress store under the faults a player's machine brings: a disk that
// fills up, a folder that cannot be written, a game killed between writes
// that belong together, and a pending log cut short by a power loss.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/engine/store_pending_log.h"
#include "tests/support/test_log.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

size_t logCount(std::string_view needle) {
  const auto& lines = runLog().lines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(needle) != std::string::npos;
  }));
}

std::string allLog() {
  std::string text;
  for (const std::string& line : runLog().lines()) text += line + "\n";
  return text;
}

void appendBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path pendingLogOf(const fs::path& file) { return fs::path(file.string() + "-pending"); }

// Checks made in a child process, which reports by its exit status.
class ChildChecks {
 public:
  void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures_;
  }
  [[noreturn]] void finish() { std::_Exit(failures_ == 0 ? 0 : 1); }

 private:
  int failures_ = 0;
};

class ProgressStoreFaultTest : public ::testing::Test {
 protected:
  testing::TestLog log_;
  void SetUp() override {
    testing::restartLog();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("rw_store_faults_" + std::to_string(::getpid()) + "_" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "progress.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  fs::path file_;
};

// ---------------------------------------------------------------- a full disk

// Each commit used to add a page to the database's log, emptied only after a
// thousand, so a small disk filled up with it.
TEST_F(ProgressStoreFaultTest, DatabaseLogStaysSmallAsTheStoreWrites) {
  ProgressStore store(file_);
  for (int i = 0; i < 1500; ++i) {
    store.setInt("TotalEarning", i * 150);
    if (i % 100 == 0) {
      ASSERT_TRUE(store.flush());
    }
  }
  ASSERT_TRUE(store.flush());
  const fs::path wal(file_.string() + "-wal");
  const auto walBytes = fs::exists(wal) ? fs::file_size(wal) : 0;
  EXPECT_LE(walBytes, 64u << 10) << "the database log keeps growing";
  EXPECT_LE(fs::file_size(pendingLogOf(file_)), 128u << 10) << "the pending log keeps growing";
  EXPECT_EQ(store.getInt("TotalEarning"), 1499 * 150);
}

// No file may grow past one byte: as on a disk with no room left.
void runOutOfRoom(rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit room{};
  getrlimit(RLIMIT_FSIZE, &room);
  room.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &room);
}

// With no room, the player is told once that progress cannot be saved; when
// room returns the kept values are saved without any further write.
TEST_F(ProgressStoreFaultTest, FullDiskIsToldOnceAndSavedWhenRoomReturns) {
  EXPECT_EXIT(
      {
        ChildChecks check;
        auto* store = new ProgressStore(file_);
        store->setInt("TotalEarning", 150);
        check.expect(store->flush(), "the first write is saved");
        runOutOfRoom(1);
        for (int i = 2; i <= 6; ++i) store->setInt("TotalEarning", 150 * i);
        store->setInt("Score", 900);
        check.expect(store->getInt("TotalEarning") == 900, "reads see the kept value");
        check.expect(store->unsavedCount() == 2, "both keys wait in memory");
        // Let the store thread meet the full disk too, so its line is in the log whatever the timing.
        check.expect(!store->flush(std::chrono::milliseconds(300)), "nothing is committed while the disk is full");
        const auto notices = store->takeNotices();
        check.expect(notices.size() == 1 && notices[0].find("cannot be saved") != std::string::npos,
                     "the player is told once");
        check.expect(logCount("could not save \"") == 1, "one line for the pending log:\n" + allLog());
        check.expect(logCount("could not save progress") == 1, "one line for the file:\n" + allLog());
        runOutOfRoom(RLIM_INFINITY);
        check.expect(store->flush(), "the kept values are saved once there is room");
        check.expect(store->unsavedCount() == 0, "nothing waits any more");
        check.expect(store->takeNotices().empty(), "the player is not told again");
        check.finish();
      },
      ::testing::ExitedWithCode(0), "");
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalEarning"), 900);
  EXPECT_EQ(reopened.getInt("Score"), 900);
}

// ---------------------------------------------------------------- a read-only folder

// A player's data folder that cannot be written used to greet a returning
// player as new. Root writes anywhere, so the child gives up root first.
TEST_F(ProgressStoreFaultTest, ReadOnlyFolderShowsTheProgressAndSaysItWillNotBeSaved) {
  {
    ProgressStore store(file_);
    store.setInt("Once", 1);
    store.setString("ProfileName", "Ada");
    store.setInt("TotalEarning", 450);
  }
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  if (::geteuid() != 0 && ::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes read-only folders";
  EXPECT_EXIT(
      {
        ChildChecks check;
        if (::geteuid() == 0) check.expect(::setgid(65534) == 0 && ::setuid(65534) == 0, "gave up root");
        check.expect(::access(dir_.c_str(), W_OK) != 0, "the folder cannot be written");
        ProgressStore store(file_);
        check.expect(!store.persistent(), "the store does not pretend to save");
        check.expect(store.getInt("Once") == 1, "a returning player is known");
        check.expect(store.getString("ProfileName") == "Ada", "the name is read");
        check.expect(store.getInt("TotalEarning") == 450, "the coins are read");
        store.setInt("TotalEarning", 600);
        check.expect(store.getInt("TotalEarning") == 600, "changes work for this run");
        const auto notices = store.takeNotices();
        check.expect(notices.size() == 1 && notices[0].find("will not be saved") != std::string::npos,
                     "the player is told");
        check.expect(logCount("cannot be written") == 1, "the log says why:\n" + allLog());
        check.finish();
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ProgressStore(file_).getInt("TotalEarning"), 450);
}

// ---------------------------------------------------------------- writes that belong together

// The result screen's credit used to be separate commits: a kill between
// them left coins without score.
TEST_F(ProgressStoreFaultTest, KillInsideATransactionKeepsNoneOfIt) {
  EXPECT_EXIT(
      {
        auto* store = new ProgressStore(file_);
        store->setInt("TotalEarning", 300);
        store->setInt("Score", 300);
        auto* together = new ProgressStore::Transaction(store->transaction());
        store->setInt("TotalEarning", 450);
        const bool seen = store->getInt("TotalEarning") == 450;
        store->setInt("Score", 450);
        (void)together;
        std::_Exit(seen ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalEarning"), 300);
  EXPECT_EQ(reopened.getInt("Score"), 300);
}

TEST_F(ProgressStoreFaultTest, KillAfterATransactionKeepsAllOfIt) {
  EXPECT_EXIT(
      {
        auto* store = new ProgressStore(file_);
        {
          auto together = store->transaction();
          store->setInt("TotalEarning", 450);
          {
            auto inner = store->transaction();
            store->setInt("Score", 450);
          }
          store->setInt("UnlockedLevel", 4);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalEarning"), 450);
  EXPECT_EQ(reopened.getInt("Score"), 450);
  EXPECT_EQ(reopened.getInt("UnlockedLevel"), 4);
}

// ---------------------------------------------------------------- the pending log

TEST(PendingLogTest, DamagedTailIsDroppedAndEverySoundRecordKept) {
  const std::string first = storage::encodeRecord(1, {{"TotalEarning", 150}, {"Score", 150}});
  const std::string second = storage::encodeRecord(2, {{"ProfileName", std::string("Ada")}, {"Volume", 0.5f}});
  struct Row {
    const char* name;
    std::string tail;
    size_t records;
    bool cutShort;  // as a kill leaves it, not damage
  };
  std::string flipped = second;
  flipped[flipped.size() - 2] ^= 0x01;
  std::string longer = second;
  longer[4] = '\x7f';
  const Row rows[] = {
      {"sound", second, 2, false},
      {"cut short", second.substr(0, second.size() - 3), 1, true},
      {"header only", second.substr(0, 12), 1, true},
      {"flipped byte", flipped, 1, false},
      {"length past the end", longer, 1, true},
      {"zeros from a power cut", std::string(4096, '\0'), 1, false},
      {"garbage", "not a record at all", 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const storage::DecodedLog log = storage::decodeLog(first + row.tail);
    ASSERT_EQ(log.batches.size(), row.records);
    EXPECT_EQ(log.batches[0].number, 1u);
    ASSERT_EQ(log.batches[0].entries.size(), 2u);
    EXPECT_EQ(log.batches[0].entries[1].key, "Score");
    EXPECT_EQ(std::get<int>(log.batches[0].entries[1].value), 150);
    EXPECT_EQ(log.usedBytes + log.discardedBytes, first.size() + row.tail.size());
    EXPECT_EQ(log.cutShort, row.cutShort);
    if (row.records == 2) {
      EXPECT_EQ(std::get<std::string>(log.batches[1].entries[0].value), "Ada");
      EXPECT_EQ(std::get<float>(log.batches[1].entries[1].value), 0.5f);
    }
  }
}

// A kill can cut a change short as it is written (it never returned); a
// power cut can leave damage. Either is dropped, and later writes count.
TEST_F(ProgressStoreFaultTest, UnfinishedPendingChangeIsDroppedAndLaterWritesStillCount) {
  std::string damaged = storage::encodeRecord(99, {{"Level", 9}});
  damaged.back() ^= 0x10;
  struct Row {
    const char* name;
    std::string tail;
    size_t logLines;
  };
  const Row rows[] = {
      {"cut short by a kill", storage::encodeRecord(99, {{"Level", 9}}).substr(0, 20), 0},
      {"damaged by a power cut", damaged, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    testing::restartLog();
    {
      ProgressStore store(file_);
      store.setInt("Level", 3);
    }
    appendBytes(pendingLogOf(file_), row.tail);
    {
      ProgressStore store(file_);
      EXPECT_EQ(store.getInt("Level"), 3);
      EXPECT_EQ(logCount("dropped"), row.logLines) << allLog();
      store.setInt("Level", 4);
    }
    testing::restartLog();
    EXPECT_EQ(ProgressStore(file_).getInt("Level"), 4);
    EXPECT_TRUE(allLog().empty()) << allLog();
  }
}

// A change already in the file is never replayed over a newer one.
TEST_F(ProgressStoreFaultTest, PendingChangesOlderThanTheFileAreNotReplayed) {
  {
    ProgressStore store(file_);
    store.setInt("Level", 5);
    ASSERT_TRUE(store.flush());
  }
  appendBytes(pendingLogOf(file_), storage::encodeRecord(1, {{"Level", 1}}));
  EXPECT_EQ(ProgressStore(file_).getInt("Level"), 5);
}

}  // namespace
}  // namespace rw
