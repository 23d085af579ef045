#pragma once
// The progress store's writer: the setter appends each batch to the pending
// log (so it survives a kill the moment the setter returns) and hands it to
// a thread of its own, which commits the batches to the database in order
// and keeps the database's log small. The game's thread never waits for the
// disk. When the database cannot be written (a full disk, another program
// holding it) the thread keeps the batches and tries again, more slowly,
// until it works.
//
// Where there are no threads (a browser) the writer commits each batch at
// once on the game's thread instead, in the same order; a failed commit is
// tried again with the next batch or flush.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/store_database.h"
#include "platform/engine/store_pending_log.h"
#include "platform/engine/store_value.h"
#include "platform/engine/store_web_sync.h"

namespace rw::storage {

class Writer {
 public:
  Writer(std::unique_ptr<Database> db, std::unique_ptr<PendingLog> log, std::string where, CommitPlace place = {});
  // Commits what it can, trying for at most `patience` if commits fail.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Appends batch `number` to the pending log and queues it for the file.
  // False with `error` when the log could not take it: it is then only in
  // memory until its commit works.
  bool submit(uint64_t number, Batch batch, std::string& error);
  // Queues a batch that is already in the pending log.
  void requeue(uint64_t number, Batch batch);
  // Waits until every queued batch is in the file, or `patience` passes.
  bool flush(std::chrono::milliseconds patience);
  // The number of the last batch in the file.
  uint64_t committed() const;
  // Lines for the game's log from the writer's thread, oldest first.
  std::vector<std::string> takeMessages();
  void setPatienceOnClose(std::chrono::milliseconds patience) { patienceOnClose_ = patience; }

 private:
  struct Queued {
    uint64_t number;
    Batch batch;
  };
  void run();
  void commitTaken(std::unique_lock<std::mutex>& lock);
  void commitInPlace();

  std::unique_ptr<Database> db_;
  std::unique_ptr<PendingLog> log_;
  const std::string where_;
  const CommitPlace place_;
  std::chrono::milliseconds patienceOnClose_{2000};

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Queued> queue_;
  bool committing_ = false;
  bool stopping_ = false;
  bool failing_ = false;
  std::chrono::steady_clock::time_point stopBy_;
  std::chrono::milliseconds retryDelay_;
  uint64_t committed_ = 0;
  std::vector<std::string> messages_;
  std::thread thread_;
};

}  // namespace rw::storage
