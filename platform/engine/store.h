#pragma once
// The progress store: named 32-bit integers, 32-bit floats and strings that
// the game keeps between runs. Reads come from an in-memory image loaded at
// open; every write goes through to an SQLite file and is committed before
// the call returns. Failures never throw or crash: they are logged in plain
// words and the store carries on in memory.
//
// Not thread-safe: use one store from one thread (the game's main thread).
// Several processes may share one file; each keeps its own image, and the
// last writer of a key wins.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

struct ProgressStoreOptions {
  // How long a write waits for another process holding the file before it
  // counts as failed: long enough for another game's write. While earlier
  // writes are failing, retries wait at most 50 ms so play does not stall.
  std::chrono::milliseconds busyTimeout{2000};
};

class ProgressStore {
 public:
  enum class Kind { Int, Float, String };

  // Opens (creating if needed, with its folder) the store at `path`. A file
  // that is not a usable progress database is moved aside next to itself and
  // the store starts empty; if no file can be used at all, the store works in
  // memory only (persistent() is false). Never throws.
  explicit ProgressStore(std::filesystem::path path, ProgressStoreOptions options = {});
  // A store that writes nothing (for tests and fallbacks).
  static std::unique_ptr<ProgressStore> inMemory();
  // Makes a last attempt to save values whose writes failed.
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

  // Replaces the key's value (and kind) for all later reads at once, then
  // commits it to the file. If the file cannot be written the value stays in
  // memory and is saved with the next write that succeeds.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // The absolute path of the file (empty for inMemory()).
  const std::filesystem::path& path() const { return path_; }
  // False when working in memory only.
  bool persistent() const;
  // Keys whose latest value is not yet in the file because a write failed.
  size_t unsavedCount() const { return dirty_.size(); }

 private:
  class Database;
  using Value = std::variant<int, float, std::string>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  ProgressStore();
  static Kind kindOfValue(const Value& value);
  const Value* find(std::string_view key) const;
  void set(std::string_view key, Value value);
  void saveDirty(bool patient);

  std::filesystem::path path_;
  std::unique_ptr<Database> db_;
  ValueMap values_;
  // Non-empty exactly while saving fails.
  std::set<std::string, std::less<>> dirty_;
};

// The store's file in the player's data folder.
std::filesystem::path defaultStorePath();

// The running engine's progress store, provided by the game host; throws when none is.
inline ProgressStore& store() { return engine().service<ProgressStore>(); }

}  // namespace rw
