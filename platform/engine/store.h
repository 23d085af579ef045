#pragma once
// The progress store: named 32-bit integers, 32-bit floats and strings that
// the game keeps between runs. Reads come from an in-memory image loaded at
// open, so they see every write made before them. A write is appended to the
// store's pending log before the call returns (it survives the game being
// killed from then on) and committed to an SQLite file by a thread of the
// store's own, so no write waits for the disk (a browser has no threads:
// there it commits on the game's thread, see store_web_sync.h). Writes made inside one
// transaction() are saved all together or not at all.
//
// Failures never throw or crash: they are logged in plain words, the player
// is told once through notices(), and the store carries on in memory,
// saving again as soon as the disk allows.
//
// One game owns a store file at a time: a second game opening it (or a
// store in a folder that cannot be written) reads what is there and keeps
// its own changes in memory only.
//
// Use one store from one thread (the game's main thread).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/store_value.h"
#include "platform/engine/store_web_sync.h"
#include "platform/engine/engine.h"

namespace rw {

namespace storage {
class Writer;
}

struct ProgressStoreOptions {
  // How long a commit waits for another program holding the file before it
  // counts as failed (then it is tried again later), and how long closing
  // the store keeps trying to commit what is left.
  std::chrono::milliseconds busyTimeout{2000};
  // A thread of the store's own, or commits on the game's thread (see store_web_sync.h).
  storage::CommitPlace commits = storage::platformCommitPlace();
};

class ProgressStore {
 public:
  enum class Kind { Int, Float, String };

  // Writes made while a Transaction lives are saved together when the
  // outermost one ends; reads see them at once. Transactions nest.
  class Transaction {
   public:
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    friend class ProgressStore;
    explicit Transaction(ProgressStore& store);
    ProgressStore& store_;
  };

  // Opens (creating if needed, with its folder) the store at `path`. A file
  // that is not a usable progress database is moved aside next to itself and
  // the store starts empty; if no file can be written, the store works in
  // memory only (persistent() is false). Never throws.
  explicit ProgressStore(std::filesystem::path path, ProgressStoreOptions options = {});
  // A store that writes nothing (for tests and fallbacks).
  static std::unique_ptr<ProgressStore> inMemory();
  // Commits what is left, trying for at most the busy timeout.
  ~ProgressStore();

  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // A missing key, or one holding another kind, reads as `fallback`.
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  bool hasKey(std::string_view key) const;
  std::optional<Kind> kindOf(std::string_view key) const;
  // Every key with its kind, sorted by key.
  std::vector<std::pair<std::string, Kind>> keys() const;

  // Replaces the key's value (and kind) for all later reads at once and
  // saves it (with its transaction, if one is open).
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Starts a group of writes that belong together:
  //   { auto together = store.transaction(); store.setInt(...); store.setInt(...); }
  [[nodiscard]] Transaction transaction() { return Transaction(*this); }

  // The absolute path of the file (empty for inMemory()).
  const std::filesystem::path& path() const { return path_; }
  // False when working in memory only (read-only, or no usable file).
  bool persistent() const;
  // Keys whose latest value would be lost if the game were killed now:
  // neither in the pending log nor in the file.
  size_t unsavedCount();
  // Waits until every write is committed to the file, or `patience` passes.
  bool flush(std::chrono::milliseconds patience = std::chrono::milliseconds(5000));
  // What the player should be told about saving, each said once; taking
  // them empties the list.
  std::vector<std::string> takeNotices();

 private:
  using Value = storage::Value;
  enum class Notice { CannotSave, NotSaving };

  ProgressStore();
  static Kind kindOfValue(const Value& value);
  const Value* find(std::string_view key) const;
  void set(std::string_view key, Value value);
  void save(const std::vector<std::string>& keys);
  void endTransaction();
  void openForWriting(const ProgressStoreOptions& options);
  void openReadOnly(const ProgressStoreOptions& options, const std::string& why);
  void keepInMemory(const std::string& what);
  void tell(Notice kind, std::string text);
  void passOnWriterMessages();

  std::filesystem::path path_;
  std::filesystem::path pendingLogPath_;
  storage::ValueMap values_;
  std::unique_ptr<storage::Writer> writer_;
  std::chrono::milliseconds closePatience_{0};
  uint64_t lastNumber_ = 0;
  int transactionDepth_ = 0;
  std::vector<std::string> transactionKeys_;
  // Keys whose latest write could not go to the pending log, with its number.
  std::map<std::string, uint64_t, std::less<>> notLogged_;
  bool logFailing_ = false;
  std::set<Notice> told_;
  std::vector<std::string> notices_;
};

// The store's file in the player's data folder.
std::filesystem::path defaultStorePath();

// The running engine's progress store, provided by the game host; throws when none is.
inline ProgressStore& store() { return engine().service<ProgressStore>(); }

}  // namespace rw
