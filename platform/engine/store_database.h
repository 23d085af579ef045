#pragma once
// The progress store's SQLite file: one checked connection that loads every
// row at open and commits batches of changes, each in one transaction.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/store_value.h"

namespace rw::storage {

class Database {
 public:
  enum class Problem { None, Damaged, Unavailable };
  enum class Access { ReadWrite, ReadOnly };
  struct Opened {
    std::unique_ptr<Database> db;
    Problem problem = Problem::None;
    std::string reason;
  };

  // Whether commits wait for the disk: a store thrown away with its folder
  // at the end of the run has nothing to keep through a power loss (and a
  // crash of the game loses nothing either way).
  enum class Durability { Full, Scratch };

  // Opens the file, checks it and loads its rows into `into` (left empty on
  // any problem). Read-only access never creates or changes anything.
  static Opened open(const std::filesystem::path& path, Access access, std::chrono::milliseconds busyTimeout,
                     ValueMap& into, Durability durability = Durability::Full);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Commits every entry, in order, in one transaction together with the
  // number of the last pending log record it holds; on failure the file is
  // as before and the reason is returned.
  std::optional<std::string> write(const Batch& entries, uint64_t logPosition);
  // The number of the last pending log record committed to the file.
  uint64_t logPosition() const { return logPosition_; }
  // Copies the log into the file and empties it, so the log never grows.
  void checkpoint();

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  explicit Database(sqlite3* db) : db_(db) {}
  Opened fail(int rc, std::string_view context = {});
  int runOnce(const char* sql);
  std::optional<Opened> checkIntegrity();
  std::optional<Opened> prepareAll(bool forWriting);
  std::optional<Opened> load(const std::filesystem::path& path, ValueMap& into);
  void bindEntry(const Entry& entry);
  void rollbackIfOpen();
  void readLogPosition();

  sqlite3* db_;
  uint64_t logPosition_ = 0;
  Statement select_, upsert_, begin_, commit_, rollback_, upsertPosition_;
};

// Renames a damaged file and its companions to `<path>.corrupt-<time>[-n]`.
// Never deletes anything. Returns the new path, or the reason it failed.
std::variant<std::filesystem::path, std::string> moveAside(const std::filesystem::path& path);

}  // namespace rw::storage
