#pragma once
// The store's pending log: every change is appended here (one write to the
// operating system, no wait for the disk) before the setter returns, so it
// survives the game being killed; a background thread then commits it to the
// database and empties the log. Each record holds one batch with a checksum,
// so a record cut short by a power loss is recognised and dropped whole.
//
// The file doubles as the store's lock: while one game holds it, another
// instance on the same store opens read-only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store_value.h"

namespace rw::storage {

// The bytes of record number `number`, ready to append.
std::string encodeRecord(uint64_t number, const Batch& batch);

struct LoggedBatch {
  uint64_t number = 0;
  Batch entries;
};
struct DecodedLog {
  std::vector<LoggedBatch> batches;
  size_t usedBytes = 0;       // bytes of whole, sound records from the start
  size_t discardedBytes = 0;  // bytes after them that are not a sound record
  // The discarded bytes are the start of a record and nothing else: the
  // game stopped while writing it, so that change had not returned yet.
  bool cutShort = false;
};
// Every sound record from the start, stopping at the first that is cut
// short or damaged. Never throws.
DecodedLog decodeLog(std::string_view bytes);

class PendingLog {
 public:
  enum class Opened { Locked, HeldByAnother, ReadOnly, Failed };

  PendingLog() = default;
  ~PendingLog();
  PendingLog(const PendingLog&) = delete;
  PendingLog& operator=(const PendingLog&) = delete;

  // Opens (creating) the log for appending and takes the store's lock.
  // `error` gets the reason when the result is not Locked.
  Opened open(const std::filesystem::path& path, std::string& error);
  // The whole log as it is now; works for a log another game holds too.
  static std::optional<std::string> readAll(const std::filesystem::path& path, std::string& error);

  // Appends one record with a single write; false with `error` on failure.
  bool append(std::string_view record, std::string& error);
  // Cuts off what follows the last sound record, so appends stay readable.
  bool cutTo(size_t bytes, std::string& error);
  // Empties the log once its batches are committed, keeping room reserved
  // so later appends still work on a nearly full disk.
  bool clear(std::string& error);
  size_t size() const { return size_; }

 private:
  void reserve();
  int fd_ = -1;
  size_t size_ = 0;
  bool broken_ = false;  // a cut-off record could not be taken back
};

}  // namespace rw::storage
