/*
 * Runs ProgressStore against real files in a folder made for each test. The usual path is to write
 * through one store, let its scope end, open a second store on the same path and compare what
 * comes back. That order matters, because a store opened while another still holds the file reads
 * it but does not save. RawDb reaches the same SQLite file from outside, to inspect rows, plant
 * bad ones or hold a lock. Tests that expect trouble also check what the store wrote to the run
 * log and which files it left in the folder.
 */
#include "platform/engine/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/test_log.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Kind = ProgressStore::Kind;

// Binary mode keeps every byte as stored, so files holding NULs or line ends compare exactly. A
// file that cannot be opened reads as an empty string, which a comparison with known content then
// catches.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The length comes from the view and not from a terminator, so NUL
// bytes are written too. The stream closes on return, so a store opened next sees the full file.
void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts lines, not hits: a line holding the needle twice still counts once. An expected count of
// 1 therefore means the message was logged a single time.
size_t logCount(std::string_view needle) {
  const auto& lines = runLog().lines();
  return static_cast<size_t>(std::count_if(
      lines.begin(), lines.end(),
      [&](const std::string& line) { return line.find(needle) != std::string::npos; }));
}

// Mostly printed when a check fails. It is empty exactly when nothing was logged, because each
// line adds at least its newline.
std::string allLog() {
  std::string text;
  for (const std::string& line : runLog().lines()) text += line + "\n";
  return text;
}

// A second, raw connection to a store's file, as another game process would have.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) {
    // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor. Opening a path that does not exist gives a new database, which writeBigDatabase
    // relies on.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    // A statement that meets a lock held by the store retries for up to two seconds before it
    // fails with SQLITE_BUSY, so a short overlap does not break a test.
    sqlite3_busy_timeout(db_, 2000);
  }
  // Closing also ends a transaction that is still open and so drops its lock. The place where a
  // RawDb is declared therefore decides how long the lock lasts.
  ~RawDb() { sqlite3_close(db_); }
  int exec(const std::string& sql) {
    // Rows and the error text are dropped; only the result code comes back. The tests that depend
    // on a lock assert it, since without the lock they would prove nothing.
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // First column of the first row, or "<none>".
  std::string scalar(const std::string& sql) {
    // Stays null when the statement cannot be prepared. sqlite3_finalize accepts null, so both
    // outcomes share one way out.
    sqlite3_stmt* s = nullptr;
    std::string result = "<none>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      // SQLite converts numbers to text here, so an integer column holding 100 compares with
      // "100". The text belongs to the statement and must be copied into result before the
      // finalize below.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      result = text != nullptr ? text : "<null>";
    }
    sqlite3_finalize(s);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Gives each test an empty folder and a restarted log. The folder name joins the process id and
// the test name, so test processes running side by side never share a store file.
class ProgressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::restartLog();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("rw_store_" + std::to_string(::getpid()) + "_" + test->name());
    // Clears what an earlier run with the same process id may have left. A folder that does not
    // exist is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "progress.db";
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Lists the damaged databases that were set aside. Their -wal and -shm companions are left out,
  // so one move counts as one file however many side files went with it. The directory order is
  // unspecified, so callers must not rely on positions when there are several.
  std::vector<fs::path> movedAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  testing::TestLog log_;
  fs::path dir_;
  fs::path file_;
};

// ---------------------------------------------------------------- defaults and kinds

TEST_F(ProgressStoreTest, MissingKeyReadsAsTheCallersDefault) {
  ProgressStore file(file_);
  auto memory = ProgressStore::inMemory();
  // The file store and the memory store go through the same checks, so the two cannot drift apart
  // in how they treat a missing key.
  for (ProgressStore* store : {&file, memory.get()}) {
    SCOPED_TRACE(store->persistent() ? "file store" : "memory store");
    EXPECT_EQ(store->getInt("Once"), 0);
    EXPECT_EQ(store->getInt("ShowRateDialog", 1), 1);
    EXPECT_EQ(store->getFloat("Volume"), 0.0f);
    EXPECT_EQ(store->getFloat("Volume", 0.75f), 0.75f);
    EXPECT_EQ(store->getString("ProfileName"), "");
    EXPECT_EQ(store->getString("ProfileName", "nobody"), "nobody");
    // Checked after the reads on purpose: asking for a missing key with a default must not create
    // it.
    EXPECT_FALSE(store->hasKey("Once"));
    EXPECT_FALSE(store->kindOf("Once").has_value());
    EXPECT_TRUE(store->keys().empty());
  }
}

TEST_F(ProgressStoreTest, ReadWithAnotherKindGivesTheDefault) {
  struct Row {
    const char* name;
    void (*write)(ProgressStore&);
    Kind kind;
  };
  const Row rows[] = {
      {"int", [](ProgressStore& s) { s.setInt("Value", 42); }, Kind::Int},
      {"float", [](ProgressStore& s) { s.setFloat("Value", 2.5f); }, Kind::Float},
      {"string", [](ProgressStore& s) { s.setString("Value", "Player1"); }, Kind::String},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a file without "Value", or the kind left by the row before would still be
    // there. On the first pass there is nothing to remove, which is fine.
    fs::remove(file_);
    ProgressStore store(file_);
    row.write(store);
    EXPECT_EQ(store.kindOf("Value"), row.kind);
    EXPECT_TRUE(store.hasKey("Value"));
    // The defaults differ from every stored value, so a silent conversion shows up. For the float
    // row getInt must give -7, not 2 cut down from 2.5.
    EXPECT_EQ(store.getInt("Value", -7), row.kind == Kind::Int ? 42 : -7);
    EXPECT_EQ(store.getFloat("Value", -7.5f), row.kind == Kind::Float ? 2.5f : -7.5f);
    EXPECT_EQ(store.getString("Value", "none"), row.kind == Kind::String ? "Player1" : "none");
  }
}

TEST_F(ProgressStoreTest, KeysAreCaseSensitive) {
  {
    ProgressStore store(file_);
    store.setInt("Level", 3);
    store.setInt("level", 5);
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(store.getInt("level"), 5);
    // A third spelling that was never written. It would be found if lookups folded case.
    EXPECT_FALSE(store.hasKey("LEVEL"));
  }
  // The second half repeats the checks from disk: the table's key comparison has to tell the two
  // spellings apart as well as the lookup in memory does.
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("Level"), 3);
  EXPECT_EQ(reopened.getInt("level"), 5);
  EXPECT_EQ(reopened.keys().size(), 2u);
}

TEST_F(ProgressStoreTest, WritingAnotherKindReplacesValueAndKind) {
  {
    ProgressStore store(file_);
    // One key goes from int to string and the other from float to int, so a number is both
    // replaced and put in place of another kind.
    store.setInt("GameOver", 1);
    store.setString("GameOver", "Crash");
    EXPECT_EQ(store.kindOf("GameOver"), Kind::String);
    EXPECT_EQ(store.getInt("GameOver", -1), -1);
    store.setFloat("Time", 1.5f);
    store.setInt("Time", 12);
  }
  ProgressStore reopened(file_);
  // The order counts, since vectors compare element by element: keys() returns the keys sorted,
  // and "GameOver" comes before "Time".
  const std::vector<std::pair<std::string, Kind>> expected = {{"GameOver", Kind::String},
                                                              {"Time", Kind::Int}};
  EXPECT_EQ(reopened.keys(), expected);
  EXPECT_EQ(reopened.getString("GameOver"), "Crash");
  // The earlier 1 must not shine through from disk. Once the key holds a string, an int read gives
  // the default.
  EXPECT_EQ(reopened.getInt("GameOver", -1), -1);
  EXPECT_EQ(reopened.getInt("Time"), 12);
  EXPECT_EQ(reopened.getFloat("Time", -1.0f), -1.0f);
}

// ---------------------------------------------------------------- persistence

TEST_F(ProgressStoreTest, FloatsSurviveReopenBitExact) {
  // Each value breaks some careless way of storing floats: 0.1 and 1/3 suffer from short decimal
  // text, the smallest denormal may be flushed to zero, and infinities and NaN have no plain
  // number form in SQL.
  const float values[] = {
      0.1f,
      1.0f / 3.0f,
      -0.0f,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(uint32_t{0x7fc00123}),  // a NaN with a payload
  };
  {
    ProgressStore store(file_);
    for (size_t i = 0; i < std::size(values); ++i) {
      store.setFloat("f" + std::to_string(i), values[i]);
    }
  }
  ProgressStore reopened(file_);
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    // Bits are compared because == would mislead in both directions: -0.0f equals 0.0f although
    // the patterns are 0x80000000 and 0, while a NaN never equals itself. The default of 99.0f is
    // not in the list, so a lost key fails too.
    EXPECT_EQ(std::bit_cast<uint32_t>(reopened.getFloat("f" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(values[i]));
  }
}

TEST_F(ProgressStoreTest, IntsAndStringsSurviveReopen) {
  // Includes both ends of int, -2147483648 and 2147483647, where a narrower type or a sign mistake
  // would show.
  const int ints[] = {0, -1, 150, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // Quotes and SQL text would break a statement built by joining strings, and an embedded NUL
  // would cut a value passed without its length. The explicit 10 is needed for the same reason:
  // without it the std::string would end after "nul".
  const std::string strings[] = {
      "",
      "Player1",
      "It's \"quoted\"",
      "x'); DROP TABLE progress; --",
      "Fahrer Ünal 🚗 ドライバー",
      std::string("nul\0inside", 10),
      std::string(20000, 'z'),
  };
  const std::string oddKeys[] = {"", "key with spaces", "Ключ", "'\"", std::string("a\0b", 3)};
  {
    ProgressStore store(file_);
    for (size_t i = 0; i < std::size(ints); ++i) store.setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) {
      store.setString("s" + std::to_string(i), strings[i]);
    }
    for (size_t i = 0; i < std::size(oddKeys); ++i) {
      // Key number i stores i + 1, so no expected value is 0. The read below passes no default,
      // and 0 is what a missing key would return.
      store.setInt(oddKeys[i], static_cast<int>(i) + 1);
    }
  }
  ProgressStore reopened(file_);
  for (size_t i = 0; i < std::size(ints); ++i) {
    SCOPED_TRACE("int " + std::to_string(i));
    EXPECT_EQ(reopened.getInt("i" + std::to_string(i), 12345), ints[i]);
  }
  for (size_t i = 0; i < std::size(strings); ++i) {
    SCOPED_TRACE("string " + std::to_string(i));
    EXPECT_EQ(reopened.kindOf("s" + std::to_string(i)), Kind::String);
    EXPECT_EQ(reopened.getString("s" + std::to_string(i), "missing"), strings[i]);
  }
  for (size_t i = 0; i < std::size(oddKeys); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    EXPECT_EQ(reopened.getInt(oddKeys[i]), static_cast<int>(i) + 1);
  }
  const auto keys = reopened.keys();
  // 5 ints, 7 strings and 5 odd keys make 17. A smaller number would mean that two keys had been
  // merged, such as "a\0b" being cut to "a".
  EXPECT_EQ(keys.size(), std::size(ints) + std::size(strings) + std::size(oddKeys));
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // The table is still there, so the stored DROP TABLE text was kept as data and not run.
  EXPECT_EQ(RawDb(file_).scalar("SELECT count(*) FROM sqlite_master WHERE name = 'progress'"), "1");
}

// The game can be killed the moment a setter returns: the value is already
// safe. The child ends without closing the store, as a killed game would.
TEST_F(ProgressStoreTest, WriteSurvivesTheGameEndingTheMomentTheCallReturns) {
  // The statement runs in a child process, so the parent never holds the store itself. std::_Exit
  // skips destructors and exit handlers, which leaves the setters as the only chance to save. The
  // child exits with 0 only if it read back 250.
  EXPECT_EXIT(
      {
        auto* store = new ProgressStore(file_);
        store->setInt("TotalEarning", 250);
        store->setString("ProfileName", "Ada");
        std::_Exit(store->getInt("TotalEarning") == 250 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalEarning"), 250);
  EXPECT_EQ(reopened.getString("ProfileName"), "Ada");
  // Opening after a killed process must be silent: the leftovers are neither reported as damage
  // nor taken for another running game.
  EXPECT_TRUE(allLog().empty()) << allLog();
}

TEST_F(ProgressStoreTest, WritesReachTheFileWithoutBeingAsked) {
  ProgressStore store(file_);
  store.setInt("TotalEarning", 250);
  store.setInt("TotalEarning", 100);
  // A setter may return before the row is in the database, so the raw read has to wait for flush.
  // Of the two writes to one key only the later value, 100, may remain.
  ASSERT_TRUE(store.flush());
  RawDb other(file_);
  EXPECT_EQ(other.scalar("SELECT int_value FROM progress WHERE key = 'TotalEarning'"), "100");
  // SQLite records WAL mode in the database file, so a separate connection sees the mode the store
  // chose.
  EXPECT_EQ(other.scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(ProgressStoreTest, MissingFoldersAreCreated) {
  // Neither "a" nor "b" exists yet, so the store has to create two levels.
  const fs::path nested = dir_ / "a" / "b" / "progress.db";
  {
    ProgressStore store(nested);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.path(), nested);
    store.setInt("Vehicle1", 1);
  }
  EXPECT_EQ(ProgressStore(nested).getInt("Vehicle1"), 1);
}

// Two games on one store used to overwrite each other's coins without a
// word (the second game's balance won). Now the second one reads the store,
// says that it will not save, and the first keeps saving.
TEST_F(ProgressStoreTest, SecondGameOnOneStoreReadsItAndSavesNothing) {
  {
    ProgressStore first(file_);
    first.setInt("TotalEarning", 9150);
    first.setString("ProfileName", "Ada");
    {
      // Both stores live in one process here, so the check for another user of the file must work
      // between two stores of the same process.
      ProgressStore second(file_);
      EXPECT_FALSE(second.persistent());
      EXPECT_EQ(second.getInt("TotalEarning"), 9150);
      EXPECT_EQ(second.getString("ProfileName"), "Ada");
      // The write changes only what the second store itself reads. The 18150 must never reach the
      // file, which the last check of the test proves.
      second.setInt("TotalEarning", 18150);
      EXPECT_EQ(second.getInt("TotalEarning"), 18150);
      // Taking the notices also clears them, so the player is told once. The size is asserted
      // first because notices[0] is read next.
      const auto notices = second.takeNotices();
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("already running"), std::string::npos) << notices[0];
      EXPECT_TRUE(second.takeNotices().empty());
      EXPECT_EQ(logCount("is in use by another copy of the game"), 1u) << allLog();
    }
    // Written after the second store has closed: its closing must neither end the first store's
    // hold on the file nor put its own balance over it. The result on disk is 9300.
    first.setInt("TotalEarning", 9300);
    EXPECT_TRUE(first.takeNotices().empty());
  }
  ProgressStore reopened(file_);
  EXPECT_TRUE(reopened.persistent());
  EXPECT_EQ(reopened.getInt("TotalEarning"), 9300);
}

// ---------------------------------------------------------------- damaged files

// A rollback-journal database with enough rows to span several pages.
void writeBigDatabase(const fs::path& path) {
  RawDb db(path);
  // With this mode the rows end up in the main file and no -wal file stays beside it, so damage
  // done to that one file cannot be made good from a log.
  db.exec("PRAGMA journal_mode=DELETE");
  db.exec("CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
          "int_value INTEGER, real_value REAL, text_value TEXT)");
  // One transaction for all 300 rows, which spares a commit to disk for each insert.
  db.exec("BEGIN");
  // 300 rows of 100 characters come to more than 30000 bytes, well past the first three 4096-byte
  // blocks (12288 bytes) that the damage cases work on.
  for (int i = 0; i < 300; ++i) {
    db.exec("INSERT INTO progress VALUES('key" + std::to_string(i) + "', 3, NULL, NULL, '" +
            std::string(100, 'v') + "')");
  }
  db.exec("COMMIT");
}

TEST_F(ProgressStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  struct Row {
    const char* name;
    void (*damage)(const fs::path&);
  };
  const Row rows[] = {
      {"not a database", [](const fs::path& p) { writeBytes(p, std::string(5000, 'x')); }},
      {"garbage pages",
       [](const fs::path& p) {
         writeBigDatabase(p);
         std::string bytes = readBytes(p);
         // Only bytes 4096 to 12287 are overwritten. The first 4096 bytes, with the SQLite header,
         // stay whole, so looking at the header alone would not reveal the damage.
         for (size_t i = 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = '\x5a';
         writeBytes(p, bytes);
       }},
      {"truncated",
       [](const fs::path& p) {
         writeBigDatabase(p);
         // Cuts the file to 12288 bytes while its header still describes the larger database.
         fs::resize_file(p, 4096 * 3);
       }},
      {"unusable progress table",
       [](const fs::path& p) {
         // This file is sound as SQLite goes; only the columns of its progress table are wrong. It
         // must get the same treatment as broken bytes. The connection closes when the lambda
         // ends, before the store opens the file.
         RawDb db(p);
         db.exec("CREATE TABLE progress(name TEXT, amount INTEGER)");
         db.exec("INSERT INTO progress VALUES('Level', 4)");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The folder is emptied for each row, or files moved aside by earlier rows would add to the
    // count below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    testing::restartLog();
    row.damage(file_);
    // Read before the store opens, because afterwards the path holds a new database.
    const std::string original = readBytes(file_);

    {
      ProgressStore store(file_);
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.keys().empty());
      store.setInt("Level", 2);
    }

    const auto moved = movedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of bytes.
    EXPECT_TRUE(readBytes(moved[0]) == original) << "the moved file differs from the damaged one";
    ASSERT_EQ(runLog().lines().size(), 1u) << allLog();
    const std::string& line = runLog().lines()[0];
    EXPECT_NE(line.find("the progress file " + file_.string() + " was damaged"), std::string::npos)
        << line;
    EXPECT_NE(line.find("it was moved to " + moved[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find("starting with empty progress"), std::string::npos) << line;

    // The replacement must be a healthy store: it keeps the new value, and opening it again moves
    // nothing more aside.
    ProgressStore reopened(file_);
    EXPECT_EQ(reopened.getInt("Level"), 2);
    EXPECT_EQ(movedAsideFiles().size(), 1u);
  }
}

TEST_F(ProgressStoreTest, MovingAsideKeepsEarlierDamagedFilesAndTheLog) {
  // Occupy the names for the next few seconds so the counter must be used.
  const std::time_t now = std::time(nullptr);
  // The name of a moved file carries the time in seconds. Taking the names for now and the four
  // seconds after it makes the store's first choice collide, provided it opens within that time.
  std::vector<fs::path> earlier;
  for (int s = 0; s < 5; ++s) {
    // The stamp must match the store's own format and its use of local time, or no name would
    // collide and no numbered file would appear. It takes 15 characters, such as 20240102-030405,
    // so 32 bytes are enough.
    const std::time_t t = now + s;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(dir_ / ("progress.db.corrupt-" + std::string(stamp)));
    writeBytes(earlier.back(), "earlier");
  }
  writeBytes(file_, std::string(5000, 'x'));
  // A log lying beside the damaged file has to move with it. Left behind, it would sit next to the
  // new database, to which it does not belong.
  writeBytes(dir_ / "progress.db-wal", "old log");

  { ProgressStore store(file_); }

  // A plain rename on POSIX replaces an existing target without an error, so the older files are
  // checked by content and not just by name.
  for (const fs::path& path : earlier) EXPECT_EQ(readBytes(path), "earlier");
  const auto moved = movedAsideFiles();
  ASSERT_EQ(moved.size(), earlier.size() + 1);
  // Only the counter can give this ending: a bare stamp has six digits after its dash, so none of
  // the earlier names can match.
  const auto fresh = std::find_if(moved.begin(), moved.end(), [](const fs::path& p) {
    return p.filename().string().ends_with("-2");
  });
  ASSERT_NE(fresh, moved.end());
  EXPECT_TRUE(readBytes(*fresh) == std::string(5000, 'x'));
  fs::path movedLog = *fresh;
  // += appends to the file name itself, where /= would start a new path part.
  movedLog += "-wal";
  EXPECT_EQ(readBytes(movedLog), "old log");
}

TEST_F(ProgressStoreTest, BadRowsAreSkippedByName) {
  { ProgressStore(file_).setInt("Level", 4); }
  {
    // Columns are key, kind, int_value, real_value and text_value, and kinds 1, 2 and 3 are int,
    // float and string. Each row breaks one rule: an unknown kind 9, a missing value,
    // 1099511627776 (2 to the 40th, far beyond int), text in the int column, and a float with only
    // real_value filled.
    RawDb db(file_);
    db.exec("INSERT INTO progress VALUES('UnknownKind', 9, 1, NULL, NULL)");
    db.exec("INSERT INTO progress VALUES('IntWithoutValue', 1, NULL, NULL, NULL)");
    db.exec("INSERT INTO progress VALUES('IntTooBig', 1, 1099511627776, NULL, NULL)");
    db.exec("INSERT INTO progress VALUES('IntAsText', 1, 'seven', NULL, NULL)");
    db.exec("INSERT INTO progress VALUES('FloatWithoutBits', 2, NULL, 1.5, NULL)");
    db.exec("INSERT INTO progress VALUES('TextWithoutValue', 3, NULL, NULL, NULL)");
  }
  // Restarted so that the counts below cover only what this opening logs.
  testing::restartLog();
  ProgressStore store(file_);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.getInt("Level"), 4);
  const std::vector<std::pair<std::string, Kind>> expected = {{"Level", Kind::Int}};
  // Six bad rows do not make the file damaged: the good row loads, and nothing is moved aside.
  EXPECT_EQ(store.keys(), expected);
  for (const char* key : {"UnknownKind", "IntWithoutValue", "IntTooBig", "IntAsText",
                          "FloatWithoutBits", "TextWithoutValue"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(logCount("skipped the stored value of \"" + std::string(key) + "\""), 1u) << allLog();
  }
  EXPECT_TRUE(movedAsideFiles().empty());

  // A skipped key is not blocked. A new write takes the place of the bad row.
  store.setInt("UnknownKind", 3);
  // The first store is still open and was not flushed, so the second one must find the value as
  // soon as the setter has returned.
  EXPECT_EQ(ProgressStore(file_).getInt("UnknownKind"), 3);
}

// ---------------------------------------------------------------- failing writes

TEST_F(ProgressStoreTest, UnusableFolderKeepsProgressInMemory) {
  // A regular file where the folder should be stops even root.
  writeBytes(dir_ / "not_a_folder", "x");
  const fs::path path = dir_ / "not_a_folder" / "progress.db";
  ProgressStore store(path);
  EXPECT_FALSE(store.persistent());
  store.setInt("Level", 3);
  store.setString("ProfileName", "Player1");
  EXPECT_EQ(store.getInt("Level"), 3);
  EXPECT_EQ(store.getString("ProfileName"), "Player1");
  // Nothing counts as waiting when there is no file that could ever take it.
  EXPECT_EQ(store.unsavedCount(), 0u);
  // One line for the whole run: the two setters above must not each add a complaint.
  ASSERT_EQ(runLog().lines().size(), 1u) << allLog();
  EXPECT_NE(runLog().lines()[0].find("kept in memory for this run only"), std::string::npos);
}

// Another program holding the file lock: the writes wait safely in the
// pending log and reach the file by themselves once it lets go.
TEST_F(ProgressStoreTest, LockedFileKeepsWritesAndSavesThemWhenItIsFree) {
  {
    // The short wait makes a blocked attempt give up after 20 ms, well within the 300 ms that
    // flush is given below.
    ProgressStore store(file_, {.busyTimeout = std::chrono::milliseconds(20)});
    store.setInt("Level", 1);
    // The 1 must be in the database before the lock is taken. Otherwise it could mix with the
    // three changes counted later.
    ASSERT_TRUE(store.flush());
    RawDb other(file_);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    store.setInt("Level", 2);
    store.setString("GameOver", "Crash");
    store.setFloat("Speed", 3.5f);
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_EQ(store.getString("GameOver"), "Crash");
    // flush has to give up at its limit and report false, not wait for a lock that this same
    // thread releases further down.
    EXPECT_FALSE(store.flush(std::chrono::milliseconds(300)));
    EXPECT_EQ(store.unsavedCount(), 0u) << "the pending log holds them";
    // However many attempts fail while the lock is held, the trouble is logged once.
    EXPECT_EQ(logCount("could not save"), 1u) << allLog();
    EXPECT_EQ(logCount("database is locked"), 1u) << allLog();
    EXPECT_TRUE(store.takeNotices().empty()) << "nothing is at risk, so the player is not troubled";

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store.flush());
    // The three are Level, GameOver and Speed as set under the lock; the first Level was already
    // saved.
    EXPECT_EQ(logCount("works again; 3 kept changes saved"), 1u) << allLog();
    EXPECT_EQ(other.scalar("SELECT int_value FROM progress WHERE key = 'Level'"), "2");
  }
  ProgressStore reopened(file_);
  EXPECT_EQ(reopened.getInt("Level"), 2);
  EXPECT_EQ(reopened.getString("GameOver"), "Crash");
  EXPECT_EQ(reopened.getFloat("Speed"), 3.5f);
}

TEST_F(ProgressStoreTest, UnsavedWritesAreSavedWhenTheStoreCloses) {
  // Declared outside the inner scope so that it outlives the store and can look at the file after
  // the close.
  RawDb other(file_);
  {
    ProgressStore store(file_, {.busyTimeout = std::chrono::milliseconds(20)});
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store.setInt("UnlockedLevel", 5);
    EXPECT_FALSE(store.flush(std::chrono::milliseconds(100)));
    // The lock goes away just before the scope ends and no flush follows, so the saving is left to
    // the store itself, at the latest while it closes.
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  }
  EXPECT_EQ(other.scalar("SELECT int_value FROM progress WHERE key = 'UnlockedLevel'"), "5");
  EXPECT_EQ(ProgressStore(file_).getInt("UnlockedLevel"), 5);
}

// Still locked when the game closes: the change waits in the pending log and
// the next start saves it.
TEST_F(ProgressStoreTest, WritesStillLockedOutAtCloseAreSavedAtTheNextStart) {
  {
    // Must be declared before the store. Locals are destroyed in reverse order, so the store
    // closes while the lock is still held; swapped, the lock would be gone first and the case
    // would not arise.
    RawDb other(file_);
    ProgressStore store(file_, {.busyTimeout = std::chrono::milliseconds(20)});
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store.setInt("UnlockedLevel", 6);
  }
  EXPECT_EQ(logCount("saved at the next start"), 1u) << allLog();
  {
    ProgressStore store(file_);
    // Read before any flush: the value left in the pending log must be visible from the moment of
    // opening.
    EXPECT_EQ(store.getInt("UnlockedLevel"), 6);
    EXPECT_TRUE(store.flush());
  }
  // The raw read shows that the value has moved on into the table, where the check through the
  // store would also pass from the pending log.
  EXPECT_EQ(RawDb(file_).scalar("SELECT int_value FROM progress WHERE key = 'UnlockedLevel'"), "6");
}

TEST_F(ProgressStoreTest, ReadOnlyFileKeepsWritesInMemory) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes read-only files; the locked-file test covers this";
  }
  { ProgressStore(file_).setInt("Level", 1); }
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    ProgressStore store(file_);
    EXPECT_EQ(store.getInt("Level"), 1);
    store.setInt("Level", 2);
    store.setInt("Level", 3);
    EXPECT_EQ(store.getInt("Level"), 3);
    // Two writes fail on the same cause, yet the log gets one line.
    EXPECT_FALSE(store.flush(std::chrono::milliseconds(300)));
    EXPECT_EQ(logCount("could not save"), 1u) << allLog();
  }
  // The permissions go back before the last opening, so that opening meets an ordinary file again.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  // Unlike the writes under a lock, the 2 and the 3 are gone here: the file still has the 1 from
  // before it became read-only.
  EXPECT_EQ(ProgressStore(file_).getInt("Level"), 1);
  // A file that cannot be written is not a damaged one and must stay where it is.
  EXPECT_TRUE(movedAsideFiles().empty());
}

}  // namespace
}  // namespace rw
