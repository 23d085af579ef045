#include "platform/engine/store_database.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/std_compat.h"

// Sections:
//   [helpers]       error wording, file names
//   [database]      one checked connection to the progress file
//   [moving aside]  keeping a damaged file next to itself

namespace rw::storage {
namespace fs = std::filesystem;

// ---------------------------------------------------------------- [helpers]
namespace {

// The numbers in the file's `kind` column; 0 is left unused so a zeroed row
// never reads as a value.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "real_value REAL, "
    "text_value TEXT)";
// How far the store's pending log has been committed, so reopening replays
// only the changes that never reached the file.
constexpr const char* kCreatePositionTable =
    "CREATE TABLE IF NOT EXISTS pending_log_position("
    "id INTEGER PRIMARY KEY CHECK(id = 0), committed INTEGER NOT NULL)";
constexpr const char* kSelectPosition = "SELECT committed FROM pending_log_position WHERE id = 0";
constexpr const char* kUpsertPosition =
    "INSERT INTO pending_log_position(id, committed) VALUES(0, ?1) "
    "ON CONFLICT(id) DO UPDATE SET committed = excluded.committed";
constexpr const char* kSelectAll =
    "SELECT key, kind, int_value, real_value, text_value FROM progress";
constexpr const char* kUpsert =
    "INSERT INTO progress(key, kind, int_value, real_value, text_value) "
    "VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
    "int_value = excluded.int_value, real_value = excluded.real_value, "
    "text_value = excluded.text_value";

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string errorText(sqlite3* db, int rc) {
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

bool meansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The files SQLite may keep beside a database; they belong to it.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

// --------------------------------------------------------------- [database]
Database::~Database() {
  for (Statement* statement : {&select_, &upsert_, &begin_, &commit_, &rollback_, &upsertPosition_}) {
    statement->reset();
  }
  sqlite3_close(db_);
}

Database::Opened Database::fail(int rc,
                                                              std::string_view context) {
  Opened opened;
  opened.problem = meansDamaged(rc) ? Problem::Damaged : Problem::Unavailable;
  opened.reason = std::string(context) + oneLine(errorText(db_, rc));
  return opened;
}

int Database::runOnce(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  do {
    rc = sqlite3_step(raw);
  } while (rc == SQLITE_ROW);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<Database::Opened> Database::checkIntegrity() {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
  Statement check(raw);
  if (rc != SQLITE_OK) return fail(rc);
  std::string findings;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string row = text != nullptr ? text : "";
    if (row == "ok") continue;
    if (!findings.empty()) findings += "; ";
    findings += row;
  }
  if (rc != SQLITE_DONE) return fail(rc);
  if (findings.empty()) return std::nullopt;
  Opened opened;
  opened.problem = Problem::Damaged;
  opened.reason = oneLine(findings);
  return opened;
}

std::optional<Database::Opened> Database::prepareAll(bool forWriting) {
  const std::pair<Statement*, const char*> statements[] = {
      {&select_, kSelectAll},
      {&upsert_, kUpsert},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    if (!forWriting && statement != &select_) continue;
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (rc == SQLITE_ERROR) {
      // The file is a database, but its progress table is not one we can use.
      Opened opened = fail(rc, "its progress table has an unusable layout: ");
      opened.problem = Problem::Damaged;
      return opened;
    }
    if (rc != SQLITE_OK) return fail(rc);
  }
  return std::nullopt;
}

std::optional<Database::Opened> Database::load(
    const fs::path& path, ValueMap& into) {
  sqlite3_stmt* row = select_.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (keyText == nullptr) {
      logLine("store: skipped a stored value without a key in " + path.string());
      continue;
    }
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const auto skip = [&](std::string_view why) {
      logLine("store: skipped the stored value of \"" + key + "\" in " + path.string() + " (" +
              std::string(why) + ")");
    };
    const bool hasInt = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
    const sqlite3_int64 intValue = sqlite3_column_int64(row, 2);
    const sqlite3_int64 kind =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : 0;
    switch (kind) {
      case kKindInt:
        if (!hasInt || intValue < std::numeric_limits<int32_t>::min() ||
            intValue > std::numeric_limits<int32_t>::max()) {
          skip("its whole-number value is missing or out of range");
          continue;
        }
        into[std::move(key)] = static_cast<int>(intValue);
        break;
      case kKindFloat:
        if (!hasInt || intValue < 0 || intValue > std::numeric_limits<uint32_t>::max()) {
          skip("its decimal value is missing or out of range");
          continue;
        }
        into[std::move(key)] = bitCast<float>(static_cast<uint32_t>(intValue));
        break;
      case kKindString:
        if (sqlite3_column_type(row, 4) != SQLITE_TEXT) {
          skip("its text value is missing");
          continue;
        }
        into[std::move(key)] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 4)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 4)));
        break;
      default:
        skip(sqlite3_column_type(row, 1) == SQLITE_INTEGER
                 ? "unknown kind " + std::to_string(sqlite3_column_int64(row, 1))
                 : std::string("unknown kind"));
        continue;
    }
  }
  sqlite3_reset(row);
  if (rc != SQLITE_DONE) {
    into.clear();
    return fail(rc);
  }
  return std::nullopt;
}

namespace {

// A file URI for `path` that reads the file as it lies on disk, without the
// shared-memory file a folder that cannot be written would need.
std::string immutableUri(const fs::path& path) {
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri.push_back(static_cast<char>(c));
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

Database::Opened Database::open(const fs::path& path, Access access, std::chrono::milliseconds busyTimeout,
                                ValueMap& into) {
  const bool writing = access == Access::ReadWrite;
  sqlite3* raw = nullptr;
  int rc = writing ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                   : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The handle must be closed even when opening failed.
  std::unique_ptr<Database> db(new Database(raw));
  if (rc != SQLITE_OK) {
    Opened opened = db->fail(rc);
    opened.problem = Problem::Unavailable;
    return opened;
  }
  sqlite3_busy_timeout(raw, static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
                                busyTimeout.count(), 0, std::numeric_limits<int>::max())));

  // Until the file has passed its checks, closing must leave it and its
  // log exactly as found, so a damaged file is moved aside unchanged.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto problem = db->checkIntegrity();
  if (problem && !writing && problem->problem == Problem::Unavailable) {
    // A folder that cannot be written has no room for SQLite's shared
    // memory file: read the file as it is instead.
    db.reset();
    raw = nullptr;
    rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(new Database(raw));
    if (rc != SQLITE_OK) {
      Opened opened = db->fail(rc);
      opened.problem = Problem::Unavailable;
      return opened;
    }
    problem = db->checkIntegrity();
  }
  if (problem) return std::move(*problem);
  if (writing) {
    if (int createRc = db->runOnce(kCreateTable); createRc != SQLITE_OK) return db->fail(createRc);
  }
  if (auto unusable = db->prepareAll(writing)) {
    // A read-only look at a file that never got its table is simply empty.
    if (!writing && unusable->reason.find("no such table") != std::string::npos) {
      Opened opened;
      opened.db = std::move(db);
      return opened;
    }
    return std::move(*unusable);
  }
  if (writing) {
    // Only a file that proved usable gets the table of its own.
    if (int createRc = db->runOnce(kCreatePositionTable); createRc != SQLITE_OK) return db->fail(createRc);
    sqlite3_stmt* position = nullptr;
    const int prepareRc = sqlite3_prepare_v3(raw, kUpsertPosition, -1, SQLITE_PREPARE_PERSISTENT, &position, nullptr);
    db->upsertPosition_.reset(position);
    if (prepareRc != SQLITE_OK) return db->fail(prepareRc);
    // Commits run on the store's own thread, so waiting for the disk costs
    // the game nothing: FULL syncs the log on every commit, and a small
    // size limit gives the disk back after each checkpoint.
    if (int setRc = db->runOnce("PRAGMA journal_mode=WAL"); meansDamaged(setRc)) return db->fail(setRc);
    for (const char* pragma : {"PRAGMA synchronous=FULL", "PRAGMA journal_size_limit=65536",
                               "PRAGMA wal_autocheckpoint=64"}) {
      if (int setRc = db->runOnce(pragma); setRc != SQLITE_OK) return db->fail(setRc);
    }
  }
  if (auto unreadable = db->load(path, into)) return std::move(*unreadable);
  db->readLogPosition();
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Opened opened;
  opened.db = std::move(db);
  return opened;
}

void Database::bindEntry(const Entry& entry) {
  sqlite3_stmt* s = upsert_.get();
  const std::string& key = entry.key;
  sqlite3_clear_bindings(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&entry.value)) {
    sqlite3_bind_int(s, 2, kKindInt);
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&entry.value)) {
    // A REAL column turns -0.0 into 0 and NaN into NULL, so the exact bits
    // are what is read back; real_value is a copy for people reading the file.
    sqlite3_bind_int(s, 2, kKindFloat);
    sqlite3_bind_int64(s, 3, bitCast<uint32_t>(*f));
    sqlite3_bind_double(s, 4, *f);
  } else {
    const std::string& text = std::get<std::string>(entry.value);
    sqlite3_bind_int(s, 2, kKindString);
    sqlite3_bind_text(s, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

void Database::rollbackIfOpen() {
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

void Database::readLogPosition() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectPosition, -1, &raw, nullptr) != SQLITE_OK) return;
  Statement select(raw);
  if (sqlite3_step(raw) == SQLITE_ROW) logPosition_ = static_cast<uint64_t>(sqlite3_column_int64(raw, 0));
}

std::optional<std::string> Database::write(const Batch& entries, uint64_t logPosition) {
  const auto stepOnce = [this](sqlite3_stmt* s) -> std::optional<std::string> {
    const int rc = sqlite3_step(s);
    std::optional<std::string> failure;
    if (rc != SQLITE_DONE) failure = oneLine(errorText(db_, rc));
    sqlite3_reset(s);
    return failure;
  };
  if (!begin_) return std::string("the file is open for reading only");
  if (auto failure = stepOnce(begin_.get())) return failure;
  for (const Entry& entry : entries) {
    bindEntry(entry);
    if (auto failure = stepOnce(upsert_.get())) {
      rollbackIfOpen();
      return failure;
    }
  }
  sqlite3_bind_int64(upsertPosition_.get(), 1, static_cast<sqlite3_int64>(logPosition));
  if (auto failure = stepOnce(upsertPosition_.get())) {
    rollbackIfOpen();
    return failure;
  }
  if (auto failure = stepOnce(commit_.get())) {
    rollbackIfOpen();
    return failure;
  }
  logPosition_ = logPosition;
  return std::nullopt;
}

void Database::checkpoint() {
  // Another game reading the file can hold the log back; the next one catches up.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// ----------------------------------------------------------- [moving aside]
namespace {

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool nameTaken(const fs::path& candidate) {
  if (pathExists(candidate)) return true;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (pathExists(withSuffix(candidate, suffix))) return true;
  }
  return false;
}

// Renames the file and its companions to `<path>.corrupt-<time>[-n]`. Never
// deletes anything. Returns the new path, or the reason it failed.
}  // namespace

std::variant<fs::path, std::string> moveAside(const fs::path& path) {
  const std::string base = ".corrupt-" + timestamp();
  fs::path target = withSuffix(path, base);
  for (int n = 2; nameTaken(target); ++n) {
    if (n > 9999) return std::string("no free name next to it");
    target = withSuffix(path, base + "-" + std::to_string(n));
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return ec.message();
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(path, suffix);
    if (!pathExists(companion)) continue;
    // A stale log left at the old name would be replayed into the new file.
    fs::rename(companion, withSuffix(target, suffix), ec);
    if (ec) return "could not move " + companion.string() + ": " + ec.message();
  }
  return target;
}

}  // namespace rw::storage
