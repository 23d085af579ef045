#include "platform/engine/store_writer.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace rw::storage {

namespace {
using namespace std::chrono_literals;
constexpr std::chrono::milliseconds kFirstRetry = 50ms;
constexpr std::chrono::milliseconds kSlowestRetry = 2000ms;
// Emptying the pending log takes the game's thread a moment (it must not
// append meanwhile), so it waits until the log holds this much.
constexpr size_t kClearLogAbove = 64 << 10;

std::string countOf(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}
}  // namespace

Writer::Writer(std::unique_ptr<Database> db, std::unique_ptr<PendingLog> log, std::string where, CommitPlace place)
    : db_(std::move(db)), log_(std::move(log)), where_(std::move(where)), place_(std::move(place)),
      retryDelay_(kFirstRetry), committed_(db_->logPosition()) {
  if (place_.ownThread) thread_ = std::thread([this] { run(); });
}

Writer::~Writer() {
  if (!place_.ownThread) {
    commitInPlace();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stopBy_ = std::chrono::steady_clock::now() + patienceOnClose_;
  }
  work_.notify_all();
  thread_.join();
}

bool Writer::submit(uint64_t number, Batch batch, std::string& error) {
  const std::string record = encodeRecord(number, batch);
  bool logged;
  {
    std::lock_guard lock(mutex_);
    logged = log_->append(record, error);
    queue_.push_back({number, std::move(batch)});
  }
  work_.notify_one();
  commitInPlace();
  return logged;
}

void Writer::requeue(uint64_t number, Batch batch) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({number, std::move(batch)});
  }
  work_.notify_one();
  commitInPlace();
}

bool Writer::flush(std::chrono::milliseconds patience) {
  if (!place_.ownThread) {
    commitInPlace();
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }
  std::unique_lock lock(mutex_);
  // A failing commit waits for its retry: wake it, this is the moment to try.
  retryDelay_ = kFirstRetry;
  work_.notify_one();
  return done_.wait_for(lock, patience, [this] { return queue_.empty() && !committing_; });
}

uint64_t Writer::committed() const {
  std::lock_guard lock(mutex_);
  return committed_;
}

std::vector<std::string> Writer::takeMessages() {
  std::lock_guard lock(mutex_);
  return std::exchange(messages_, {});
}

// Without a thread of its own: one try now; a failure waits for the next call.
void Writer::commitInPlace() {
  if (place_.ownThread) return;
  std::unique_lock lock(mutex_);
  if (!queue_.empty()) commitTaken(lock);
}

void Writer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    commitTaken(lock);
    if (!failing_) continue;
    if (stopping_ && std::chrono::steady_clock::now() >= stopBy_) return;
    // Wait before the next try; flush() or closing cuts the wait short.
    const auto delay = retryDelay_;
    work_.wait_for(lock, delay, [this, delay] { return retryDelay_ < delay || stopping_; });
    retryDelay_ = std::min(retryDelay_ * 2, kSlowestRetry);
    if (stopping_ && std::chrono::steady_clock::now() >= stopBy_) return;
  }
}

// Commits every queued batch in one transaction (they are applied in order,
// so a later value of a key wins); on failure they go back to the front.
void Writer::commitTaken(std::unique_lock<std::mutex>& lock) {
  std::deque<Queued> taken = std::exchange(queue_, {});
  committing_ = true;
  lock.unlock();
  Batch merged;
  for (const Queued& queued : taken) {
    std::copy(queued.batch.begin(), queued.batch.end(), std::back_inserter(merged));
  }
  const uint64_t last = taken.back().number;
  const auto failure = db_->write(merged, last);
  if (!failure) db_->checkpoint();
  lock.lock();
  committing_ = false;
  if (failure) {
    queue_.insert(queue_.begin(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    if (!failing_) {
      messages_.push_back("store: could not save progress to " + where_ + " (" + *failure +
                          "); it is kept and saving is tried again until it works");
    }
    failing_ = true;
    done_.notify_all();
    return;
  }
  committed_ = last;
  if (failing_) {
    messages_.push_back("store: saving progress to " + where_ + " works again; " +
                        countOf(merged.size(), "kept change") + " saved");
    failing_ = false;
    retryDelay_ = kFirstRetry;
  }
  if (queue_.empty() && log_->size() > kClearLogAbove) {
    std::string error;
    if (!log_->clear(error)) messages_.push_back("store: could not empty the pending log of " + where_ + " (" + error + ")");
  }
  if (place_.afterCommit) place_.afterCommit();
  done_.notify_all();
}

}  // namespace rw::storage
