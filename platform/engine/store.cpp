#include "platform/engine/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <limits>
#include <span>
#include <system_error>

#include "platform/engine/log.h"

// Sections:
//   [helpers]       SQLite statement handles, error wording, file names
//   [database]      one checked connection to the progress file
//   [moving aside]  keeping a damaged file next to itself
//   [store]         the in-memory image and write-through

namespace rw {
namespace fs = std::filesystem;

// ---------------------------------------------------------------- [helpers]
namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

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

std::string countOf(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The files SQLite may keep beside a database; they belong to it.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

// --------------------------------------------------------------- [database]
class ProgressStore::Database {
 public:
  enum class Problem { None, Damaged, Unavailable };
  struct Opened {
    std::unique_ptr<Database> db;
    Problem problem = Problem::None;
    std::string reason;
  };

  // Opens the file, checks it and loads its rows into `into` (left empty on
  // any problem).
  static Opened open(const fs::path& path, const ProgressStoreOptions& options,
                     ValueMap& into);

  ~Database() {
    for (Statement* statement : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
      statement->reset();
    }
    sqlite3_close(db_);
  }

  // Commits every entry in one transaction; on failure the file is as
  // before and the reason is returned. `patient` waits the full busy
  // timeout for another process; otherwise only briefly.
  std::optional<std::string> write(std::span<const ValueMap::value_type* const> entries,
                                   bool patient);

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  void setBusyTimeout(std::chrono::milliseconds timeout);
  std::optional<std::string> writeAll(std::span<const ValueMap::value_type* const> entries);
  Opened fail(int rc, std::string_view context = {});
  int runOnce(const char* sql);
  std::optional<Opened> checkIntegrity();
  std::optional<Opened> prepareAll();
  std::optional<Opened> load(const fs::path& path, ValueMap& into);
  void bindEntry(const ValueMap::value_type& entry);
  void rollbackIfOpen();

  sqlite3* db_;
  std::chrono::milliseconds busyTimeout_{0};
  Statement select_, upsert_, begin_, commit_, rollback_;
};

ProgressStore::Database::Opened ProgressStore::Database::fail(int rc,
                                                              std::string_view context) {
  Opened opened;
  opened.problem = meansDamaged(rc) ? Problem::Damaged : Problem::Unavailable;
  opened.reason = std::string(context) + oneLine(errorText(db_, rc));
  return opened;
}

int ProgressStore::Database::runOnce(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  do {
    rc = sqlite3_step(raw);
  } while (rc == SQLITE_ROW);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<ProgressStore::Database::Opened> ProgressStore::Database::checkIntegrity() {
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

std::optional<ProgressStore::Database::Opened> ProgressStore::Database::prepareAll() {
  const std::pair<Statement*, const char*> statements[] = {
      {&select_, kSelectAll},
      {&upsert_, kUpsert},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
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

std::optional<ProgressStore::Database::Opened> ProgressStore::Database::load(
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
        into[std::move(key)] = std::bit_cast<float>(static_cast<uint32_t>(intValue));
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

ProgressStore::Database::Opened ProgressStore::Database::open(
    const fs::path& path, const ProgressStoreOptions& options, ValueMap& into) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
  // The handle must be closed even when opening failed.
  std::unique_ptr<Database> db(new Database(raw));
  if (rc != SQLITE_OK) {
    Opened opened = db->fail(rc);
    opened.problem = Problem::Unavailable;
    return opened;
  }
  db->busyTimeout_ = options.busyTimeout;
  db->setBusyTimeout(options.busyTimeout);

  // Until the file has passed its checks, closing must leave it and its
  // log exactly as found, so a damaged file is moved aside unchanged.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (auto problem = db->checkIntegrity()) return std::move(*problem);
  if (int createRc = db->runOnce(kCreateTable); createRc != SQLITE_OK) {
    return db->fail(createRc);
  }
  if (auto problem = db->prepareAll()) return std::move(*problem);
  // WAL lets another process read while we write; FULL syncs the log on
  // every commit, so a write that returned survives a power cut.
  if (int setRc = db->runOnce("PRAGMA journal_mode=WAL"); meansDamaged(setRc)) {
    return db->fail(setRc);
  }
  if (int setRc = db->runOnce("PRAGMA synchronous=FULL"); setRc != SQLITE_OK) {
    return db->fail(setRc);
  }
  if (auto problem = db->load(path, into)) return std::move(*problem);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Opened opened;
  opened.db = std::move(db);
  return opened;
}

void ProgressStore::Database::bindEntry(const ValueMap::value_type& entry) {
  sqlite3_stmt* s = upsert_.get();
  const std::string& key = entry.first;
  sqlite3_clear_bindings(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&entry.second)) {
    sqlite3_bind_int(s, 2, kKindInt);
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&entry.second)) {
    // A REAL column turns -0.0 into 0 and NaN into NULL, so the exact bits
    // are what is read back; real_value is a copy for people reading the file.
    sqlite3_bind_int(s, 2, kKindFloat);
    sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
    sqlite3_bind_double(s, 4, *f);
  } else {
    const std::string& text = std::get<std::string>(entry.second);
    sqlite3_bind_int(s, 2, kKindString);
    sqlite3_bind_text(s, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

void ProgressStore::Database::rollbackIfOpen() {
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

void ProgressStore::Database::setBusyTimeout(std::chrono::milliseconds timeout) {
  sqlite3_busy_timeout(db_, static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
                                timeout.count(), 0, std::numeric_limits<int>::max())));
}

std::optional<std::string> ProgressStore::Database::write(
    std::span<const ValueMap::value_type* const> entries, bool patient) {
  // While the file stays locked, a full wait on every write would freeze
  // the game each time; the values are safe in memory meanwhile.
  constexpr std::chrono::milliseconds kImpatientWait{50};
  if (!patient) setBusyTimeout(std::min(busyTimeout_, kImpatientWait));
  auto failure = writeAll(entries);
  if (!patient) setBusyTimeout(busyTimeout_);
  return failure;
}

std::optional<std::string> ProgressStore::Database::writeAll(
    std::span<const ValueMap::value_type* const> entries) {
  const auto stepOnce = [this](sqlite3_stmt* s) -> std::optional<std::string> {
    const int rc = sqlite3_step(s);
    std::optional<std::string> failure;
    if (rc != SQLITE_DONE) failure = oneLine(errorText(db_, rc));
    sqlite3_reset(s);
    return failure;
  };
  if (auto failure = stepOnce(begin_.get())) return failure;
  for (const ValueMap::value_type* entry : entries) {
    bindEntry(*entry);
    if (auto failure = stepOnce(upsert_.get())) {
      rollbackIfOpen();
      return failure;
    }
  }
  if (auto failure = stepOnce(commit_.get())) {
    rollbackIfOpen();
    return failure;
  }
  return std::nullopt;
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

}  // namespace

// ------------------------------------------------------------------ [store]
ProgressStore::ProgressStore() = default;

ProgressStore::ProgressStore(fs::path path, ProgressStoreOptions options) {
  std::error_code ec;
  path_ = fs::absolute(path, ec);
  if (ec) path_ = std::move(path);
  const std::string where = path_.string();
  const std::string inMemoryOnly =
      "; progress is kept in memory for this run only and will not be saved";

  if (path_.has_parent_path()) {
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
      logLine("store: could not create the folder " + path_.parent_path().string() +
              " for the progress file (" + ec.message() + ")" + inMemoryOnly);
      return;
    }
  }

  Database::Opened opened = Database::open(path_, options, values_);
  if (opened.problem == Database::Problem::Unavailable) {
    logLine("store: could not open the progress file " + where + " (" + opened.reason + ")" +
            inMemoryOnly);
    return;
  }
  if (opened.problem == Database::Problem::Damaged) {
    const std::string damaged = "store: the progress file " + where + " was damaged (" +
                                opened.reason + ")";
    opened.db.reset();
    const auto moved = moveAside(path_);
    if (const auto* why = std::get_if<std::string>(&moved)) {
      logLine(damaged + " and could not be moved aside (" + *why + ")" + inMemoryOnly);
      return;
    }
    const std::string movedTo = std::get<fs::path>(moved).string();
    opened = Database::open(path_, options, values_);
    if (opened.problem != Database::Problem::None) {
      values_.clear();
      logLine(damaged + "; it was moved to " + movedTo +
              "; a new progress file could not be created (" + opened.reason + ")" +
              inMemoryOnly);
      return;
    }
    logLine(damaged + "; it was moved to " + movedTo + "; starting with empty progress");
  }
  db_ = std::move(opened.db);
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore());
}

ProgressStore::~ProgressStore() {
  if (!db_ || dirty_.empty()) return;
  saveDirty(true);
  if (!dirty_.empty()) {
    logLine("store: " + countOf(dirty_.size(), "progress value") + " could not be saved to " +
            path_.string() + " and will be lost");
  }
}

bool ProgressStore::persistent() const { return db_ != nullptr; }

const ProgressStore::Value* ProgressStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int ProgressStore::getInt(std::string_view key, int fallback) const {
  const Value* value = find(key);
  const int* held = value != nullptr ? std::get_if<int>(value) : nullptr;
  return held != nullptr ? *held : fallback;
}

float ProgressStore::getFloat(std::string_view key, float fallback) const {
  const Value* value = find(key);
  const float* held = value != nullptr ? std::get_if<float>(value) : nullptr;
  return held != nullptr ? *held : fallback;
}

std::string ProgressStore::getString(std::string_view key, std::string_view fallback) const {
  const Value* value = find(key);
  const std::string* held = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return held != nullptr ? *held : std::string(fallback);
}

bool ProgressStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

ProgressStore::Kind ProgressStore::kindOfValue(const Value& value) {
  constexpr Kind kByIndex[] = {Kind::Int, Kind::Float, Kind::String};
  return kByIndex[value.index()];
}

std::optional<ProgressStore::Kind> ProgressStore::kindOf(std::string_view key) const {
  const Value* value = find(key);
  if (value == nullptr) return std::nullopt;
  return kindOfValue(*value);
}

std::vector<std::pair<std::string, ProgressStore::Kind>> ProgressStore::keys() const {
  std::vector<std::pair<std::string, Kind>> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.emplace_back(entry.first, kindOfValue(entry.second));
  std::sort(result.begin(), result.end());
  return result;
}

void ProgressStore::setInt(std::string_view key, int value) { set(key, value); }
void ProgressStore::setFloat(std::string_view key, float value) { set(key, value); }
void ProgressStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void ProgressStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (!db_) return;
  if (!dirty_.empty()) {
    dirty_.insert(it->first);
    saveDirty(false);
    return;
  }
  const ValueMap::value_type* entry = &*it;
  const auto failure = db_->write({&entry, 1}, true);
  if (!failure) return;
  // Logged once: later failures belong to the same episode until a save works.
  dirty_.insert(it->first);
  logLine("store: could not save \"" + it->first + "\" to " + path_.string() + " (" + *failure +
          "); the value is kept for this run and will be saved with the next change");
}

// Writes every value whose save failed, together, in one transaction.
void ProgressStore::saveDirty(bool patient) {
  std::vector<const ValueMap::value_type*> entries;
  entries.reserve(dirty_.size());
  for (const std::string& key : dirty_) entries.push_back(&*values_.find(key));
  if (db_->write(entries, patient)) return;
  logLine("store: saving progress to " + path_.string() + " works again; " +
          countOf(dirty_.size(), "kept value") + " saved");
  dirty_.clear();
}

}  // namespace rw
