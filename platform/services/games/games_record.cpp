/*
 * Keeps leaderboard scores and achievement unlocks in two SQLite tables, in a file when that can
 * be used and in memory otherwise. Construction settles which: a damaged file is moved aside once
 * and a fresh one tried, and other failures lead to the in-memory database, so the queries are the
 * same either way. Each query prepares, binds, steps and drops its own statement within one call.
 * Repeated writes are settled in the SQL itself, through the tables' primary keys.
 */
#include "platform/services/games/games_record.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/engine/log.h"

namespace rw::games {

namespace fs = std::filesystem;

namespace {

// The key allows one row for each player on a board, which the seeding and posting statements rely
// on for their conflict handling.
constexpr const char* kCreateScores =
    "CREATE TABLE IF NOT EXISTS scores("
    "board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL, "
    "score INTEGER NOT NULL, posted_at INTEGER NOT NULL, "
    "PRIMARY KEY(board, player))";
constexpr const char* kCreateUnlocks =
    "CREATE TABLE IF NOT EXISTS unlocks("
    "achievement TEXT PRIMARY KEY NOT NULL, unlocked_at INTEGER NOT NULL)";
// A rival already on the board keeps its row, so seeding can be repeated. The time 0 puts a rival
// ahead of a later post with an equal score.
constexpr const char* kSeed =
    "INSERT OR IGNORE INTO scores(board, player, name, score, posted_at) VALUES(?1, ?2, ?3, ?4, 0)";
// The better score wins; an equal one keeps the time it was first reached.
constexpr const char* kPost =
    "INSERT INTO scores(board, player, name, score, posted_at) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(board, player) DO UPDATE SET name = excluded.name, "
    "posted_at = CASE WHEN excluded.score > scores.score THEN excluded.posted_at ELSE scores.posted_at END, "
    "score = MAX(scores.score, excluded.score)";
constexpr const char* kBest = "SELECT score FROM scores WHERE board = ?1 AND player = ?2";
// Among equal scores the earlier time ranks higher, and the name settles equal times, as between
// seeded rivals.
constexpr const char* kRanking =
    "SELECT player, name, score FROM scores WHERE board = ?1 ORDER BY score DESC, posted_at ASC, name ASC";
// A second unlock is ignored, so the first time stands.
constexpr const char* kUnlock = "INSERT OR IGNORE INTO unlocks(achievement, unlocked_at) VALUES(?1, ?2)";
constexpr const char* kUnlockedAt = "SELECT unlocked_at FROM unlocks WHERE achievement = ?1";

// One prepared statement, finalised when it goes.
class Statement {
 public:
  // When preparing fails the statement stays null: binding is then skipped, there are no rows, and
  // a write reports the error.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  Statement& bind(int index, std::string_view text) {
    // SQLite takes its own copy, since the text may be a temporary that is gone before the
    // statement runs. Parameters count from 1, while result columns count from 0.
    if (statement_) sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // True while there is a row to read.
  bool row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  // Runs a statement without rows; false (with the reason logged) when it failed.
  bool done(std::string_view what) {
    if (!statement_) {
      logLine("games: cannot " + std::string(what) + ": " + sqlite3_errmsg(db_));
      return false;
    }
    if (sqlite3_step(statement_) == SQLITE_DONE) return true;
    logLine("games: cannot " + std::string(what) + ": " + sqlite3_errmsg(db_));
    return false;
  }
  // Columns may be read only after row() has returned true.
  int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) const {
    const unsigned char* t = sqlite3_column_text(statement_, column);
    return t ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The low byte of an extended result code is its primary code: 267, a kind of corruption, gives
// 11, which is SQLITE_CORRUPT.
bool damaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

fs::path GamesRecord::besideStore(const fs::path& storeFile) {
  return storeFile.parent_path() / "games.db";
}

GamesRecord::GamesRecord() = default;

GamesRecord::GamesRecord(fs::path file, bool scratch) : file_(std::move(file)), scratch_(scratch) {
  if (openFile()) return;
  fallBackToMemory("the games record " + file_.string() + " cannot be used");
}

// The empty reason keeps the log quiet, as memory is what was asked for here.
std::unique_ptr<GamesRecord> GamesRecord::inMemory() {
  std::unique_ptr<GamesRecord> record(new GamesRecord());
  record->fallBackToMemory({});
  return record;
}

GamesRecord::~GamesRecord() { sqlite3_close(db_); }

// Makes at most two attempts, the second only after a damaged file has been moved aside. Opening
// alone proves little, because SQLite reads the file lazily; creating the tables is what brings
// damage to light.
bool GamesRecord::openFile() {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      // Another copy of the game may hold the file a moment; the main thread waits no longer than that.
      sqlite3_busy_timeout(db_, 250);
      // Skips waiting for the disk, giving up durability after a power loss for speed.
      rc = scratch_ ? sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) : SQLITE_OK;
      if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateScores, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateUnlocks, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        persistent_ = true;
        return true;
      }
    }
    // Copied before the close, because the message belongs to the connection. SQLite usually hands
    // out a connection even when opening fails, so it has to be closed in that case too.
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    if (attempt > 0 || !damaged(rc)) {
      logLine("games: " + file_.string() + ": " + reason);
      return false;
    }
    fs::path aside = file_;
    // For example, games.db becomes games.db.corrupt-20240305-140709.
    aside += ".corrupt-" + timestamp();
    fs::rename(file_, aside, ec);
    if (ec) {
      logLine("games: " + file_.string() + " is damaged (" + reason + ") and cannot be moved aside: " + ec.message());
      return false;
    }
    logLine("games: " + file_.string() + " was damaged (" + reason + "); kept as " + aside.string() +
            ", the board and the unlocks start again");
  }
  return false;
}

// Expects no open database, as openFile leaves none behind when it fails.
void GamesRecord::fallBackToMemory(const std::string& why) {
  if (!why.empty()) logLine("games: " + why + "; the board and the unlocks are kept for this run only");
  sqlite3_open(":memory:", &db_);
  run(kCreateScores);
  run(kCreateUnlocks);
  persistent_ = false;
}

bool GamesRecord::run(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Puts all the rivals in within one transaction. One that fails makes the result false but does
// not stop the others from being stored.
bool GamesRecord::seed(std::string_view board, const std::vector<Rival>& rivals) {
  bool ok = run("BEGIN");
  for (const Rival& rival : rivals) {
    Statement s(db_, kSeed);
    // The prefix marks a rival's key: Ann is stored as player "rival:Ann" under the name Ann.
    s.bind(1, board).bind(2, "rival:" + rival.name).bind(3, rival.name).bind(4, rival.score);
    // The insert stands before the && so that it still runs after an earlier failure.
    ok = s.done("put the rivals on the board") && ok;
  }
  if (!run("COMMIT")) {
    // Ends a transaction the failed commit may have left open, which would make the next BEGIN
    // fail.
    run("ROLLBACK");
    return false;
  }
  return ok;
}

// Succeeds even when the score is no improvement. With 500 stored at time 100, posting 400 or 500
// at time 200 leaves both as they were, and posting 700 at time 300 stores 700 and 300. The name
// is replaced each time.
bool GamesRecord::postScore(std::string_view board, std::string_view playerId, std::string_view playerName,
                            int64_t score, int64_t postedAtSeconds) {
  Statement s(db_, kPost);
  s.bind(1, board).bind(2, playerId).bind(3, playerName).bind(4, score).bind(5, postedAtSeconds);
  return s.done("post the score");
}

std::optional<int64_t> GamesRecord::bestScore(std::string_view board, std::string_view playerId) const {
  Statement s(db_, kBest);
  s.bind(1, board).bind(2, playerId);
  if (!s.row()) return std::nullopt;
  return s.integer(0);
}

std::vector<BoardEntry> GamesRecord::ranking(std::string_view board) const {
  Statement s(db_, kRanking);
  s.bind(1, board);
  // Ranks are plain positions, so the scores 900, 900 and 700 rank 1, 2 and 3 with no shared
  // place.
  std::vector<BoardEntry> out;
  while (s.row()) out.push_back({int(out.size()) + 1, s.text(0), s.text(1), s.integer(2)});
  return out;
}

bool GamesRecord::unlock(std::string_view achievementId, int64_t unlockedAtSeconds) {
  Statement s(db_, kUnlock);
  s.bind(1, achievementId).bind(2, unlockedAtSeconds);
  return s.done("record the unlock");
}

std::optional<int64_t> GamesRecord::unlockedAt(std::string_view achievementId) const {
  Statement s(db_, kUnlockedAt);
  s.bind(1, achievementId);
  // None means no unlock is recorded, but a query that failed looks the same to the caller.
  if (!s.row()) return std::nullopt;
  return s.integer(0);
}

}  // namespace rw::games
