/*
 * Keeps progress values in the map `values_`, answers reads from it alone, and passes changes on
 * for saving. Opening takes the pending log first, then loads the database file, then replays the
 * logged batches the file lacks. Only a store that gets through all of this has a `writer_`; a
 * null `writer_` marks one that works in memory. A write changes `values_` at once and then goes
 * to the writer as a numbered batch, right away or when the outermost transaction ends. Comparing
 * those numbers with the committed one tells what to replay at start and what is still unsaved.
 */
#include "platform/engine/store.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/store_database.h"
#include "platform/engine/store_pending_log.h"
#include "platform/engine/store_writer.h"

// Sections:
//   [opening]       the lock, the file, the pending log's replay
//   [reading]       the in-memory image
//   [writing]       writes, transactions and what the player is told

namespace rw {
namespace fs = std::filesystem;

namespace {

// `+=` appends to the file name itself, where `/=` would start a new path component: "a/progress"
// with "-pending" gives "a/progress-pending".
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// The plural only adds an "s", so the last word of `noun` must form its plural that way: 1 gives
// "1 damaged byte", 3 gives "3 damaged bytes".
std::string countOf(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

constexpr std::string_view kInMemoryOnly = "; progress is kept in memory for this run only and will not be saved";

// The pending log's batches the file does not hold yet, applied to `values`
// in order; logs what could not be read. Returns the last batch number seen.
uint64_t replay(const fs::path& logPath, uint64_t committed, storage::ValueMap& values,
                std::vector<storage::LoggedBatch>* unsaved, size_t* soundBytes) {
  std::string error;
  const auto bytes = storage::PendingLog::readAll(logPath, error);
  if (!bytes) {
    logLine("store: could not read the pending changes in " + logPath.string() + " (" + error +
            "); the latest changes of the last run may be missing");
    // Nothing was applied, so the file's own number is the highest one known.
    return committed;
  }
  storage::DecodedLog log = storage::decodeLog(*bytes);
  if (soundBytes != nullptr) *soundBytes = log.usedBytes;
  // A change cut short was being written as the game was killed; it never
  // returned, so dropping it loses nothing that was saved.
  if (log.discardedBytes > 0 && !log.cutShort) {
    logLine("store: dropped " + countOf(log.discardedBytes, "damaged byte") + " at the end of " + logPath.string() +
            " (the disk lost part of the latest changes, as after a power cut)");
  }
  uint64_t last = committed;
  // With `committed` at 40 and batches 39 to 42 in the log, 39 and 40 are skipped, 41 and 42 are
  // applied in that order, and 42 is returned, so the next save gets 43. Skipped batches count
  // towards `last` too.
  for (storage::LoggedBatch& batch : log.batches) {
    last = std::max(last, batch.number);
    if (batch.number <= committed) continue;
    // The values are copied, not moved, because the whole batch may be handed on to `unsaved` just
    // below.
    for (storage::Entry& entry : batch.entries) values[entry.key] = entry.value;
    if (unsaved != nullptr) unsaved->push_back(std::move(batch));
  }
  return last;
}

}  // namespace

// ---------------------------------------------------------------- [opening]
ProgressStore::ProgressStore() = default;

ProgressStore::ProgressStore(fs::path path, ProgressStoreOptions options) {
  std::error_code ec;
  // An absolute path keeps the store on the same file if the working directory changes later; when
  // it cannot be worked out, the path is used as given.
  path_ = fs::absolute(path, ec);
  if (ec) path_ = std::move(path);
  pendingLogPath_ = withSuffix(path_, "-pending");

  if (path_.has_parent_path()) {
    fs::create_directories(path_.parent_path(), ec);
    // An error from creating the folder matters only if the folder is still not there afterwards.
    if (ec && !fs::is_directory(path_.parent_path())) {
      keepInMemory("could not create the folder " + path_.parent_path().string() + " for the progress file (" +
                   ec.message() + ")");
      return;
    }
  }
  openForWriting(options);
}

// `what` is put in the middle of a log line and at the end of a sentence for the player, so it
// carries no full stop of its own. `writer_` is left null, which is what makes later writes stay
// in memory.
void ProgressStore::keepInMemory(const std::string& what) {
  logLine("store: " + what + std::string(kInMemoryOnly));
  tell(Notice::NotSaving, "Progress will not be saved in this session: " + what + ".");
}

// The pending log is opened before the database because it decides who owns the store. A second
// game leaves through `openReadOnly` here, before it could move aside or write a file the first
// one is using. `log` stays local until the writer takes it over, so each early return below also
// gives it up.
void ProgressStore::openForWriting(const ProgressStoreOptions& options) {
  auto log = std::make_unique<storage::PendingLog>();
  std::string error;
  switch (log->open(pendingLogPath_, error)) {
    case storage::PendingLog::Opened::Locked: break;
    case storage::PendingLog::Opened::HeldByAnother:
      openReadOnly(options, "is in use by another copy of the game");
      return;
    case storage::PendingLog::Opened::ReadOnly:
      openReadOnly(options, "is in a folder that cannot be written (" + error + ")");
      return;
    case storage::PendingLog::Opened::Failed:
      keepInMemory("could not open " + pendingLogPath_.string() + " (" + error + ")");
      return;
  }

  const std::string where = path_.string();
  using storage::Database;
  const auto durability = options.scratch ? Database::Durability::Scratch : Database::Durability::Full;
  Database::Opened opened = Database::open(path_, Database::Access::ReadWrite, options.busyTimeout, values_, durability);
  if (opened.problem == Database::Problem::Unavailable) {
    keepInMemory("could not open the progress file " + where + " (" + opened.reason + ")");
    return;
  }
  if (opened.problem == Database::Problem::Damaged) {
    const std::string damaged = "the progress file " + where + " was damaged (" + opened.reason + ")";
    // The connection has to be gone before the file and its companions are renamed.
    opened.db.reset();
    const auto moved = storage::moveAside(path_);
    if (const auto* why = std::get_if<std::string>(&moved)) {
      keepInMemory(damaged + " and could not be moved aside (" + *why + ")");
      return;
    }
    const std::string movedTo = std::get<fs::path>(moved).string();
    // The pending log is not moved with the damaged file, so the replay further down still runs,
    // now against the new file's log position.
    opened = Database::open(path_, Database::Access::ReadWrite, options.busyTimeout, values_, durability);
    if (opened.problem != Database::Problem::None) {
      values_.clear();
      keepInMemory(damaged + "; it was moved to " + movedTo + "; a new progress file could not be created (" +
                   opened.reason + ")");
      return;
    }
    logLine("store: " + damaged + "; it was moved to " + movedTo + "; starting with empty progress");
  }

  // Changes of the last run that were logged but never reached the file.
  std::vector<storage::LoggedBatch> unsaved;
  size_t soundBytes = 0;
  // This has to follow the loading of `values_`: logged batches are newer than the file and must
  // overwrite what it holds. New saves continue from the number returned, so they are not mistaken
  // for batches already committed.
  lastNumber_ = replay(pendingLogPath_, opened.db->logPosition(), values_, &unsaved, &soundBytes);
  if (!log->cutTo(soundBytes, error)) {
    logLine("store: could not cut the unfinished change off " + pendingLogPath_.string() + " (" + error + ")");
  }
  // The writer now owns both the connection and the pending log, and from here on `persistent()`
  // is true.
  writer_ = std::make_unique<storage::Writer>(std::move(opened.db), std::move(log), where, options.commits);
  closePatience_ = options.busyTimeout;
  // The replayed values are in `values_` but not yet in the file. They are queued under their old
  // numbers, oldest first, ahead of anything the game saves.
  for (storage::LoggedBatch& batch : unsaved) writer_->requeue(batch.number, std::move(batch.entries));
}

// Fills `values_` from the file and the log but creates no writer, so later changes stay in
// memory.
void ProgressStore::openReadOnly(const ProgressStoreOptions& options, const std::string& why) {
  using storage::Database;
  const std::string where = path_.string();
  // The file's values into `values`, and how far into the pending log it holds.
  const auto readFile = [&](storage::ValueMap& values, bool sayProblems) -> uint64_t {
    std::error_code ec;
    // A missing or unreadable file counts as position 0. Batch numbers start at 1, so the whole
    // pending log is then applied.
    if (!fs::exists(path_, ec)) return 0;
    Database::Opened opened = Database::open(path_, Database::Access::ReadOnly, options.busyTimeout, values);
    if (opened.problem == Database::Problem::None) return opened.db->logPosition();
    if (sayProblems) logLine("store: could not read the progress file " + where + " (" + opened.reason + ")");
    return 0;
  };
  // The running copy's store thread may save a change into the file and empty
  // the pending log between the two reads here, so that neither holds it: the
  // file is read again after the log, and both once more while it has moved on.
  constexpr int kReadAttempts = 5;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    values_.clear();
    const uint64_t committed = readFile(values_, attempt == 0);
    replay(pendingLogPath_, committed, values_, nullptr, nullptr);
    // `after` is thrown away; only the position matters. If the first read gave 10 and the other
    // game then committed 11 and emptied its log, this read gives 11 and the loop starts over.
    // After the last attempt, what was read stands.
    storage::ValueMap after;
    if (readFile(after, false) == committed) break;
  }
  logLine("store: the progress file " + where + " " + why + "; progress is shown but changes will not be saved");
  // The player's message is chosen by how `why` begins, so rewording "is in use" in
  // `openForWriting` would silently switch to the message about the folder.
  tell(Notice::NotSaving, why.starts_with("is in use")
                              ? "Ridgeway is already running with this progress. Progress made in this window will "
                                "not be saved."
                              : "The progress folder " + path_.parent_path().string() +
                                    " cannot be written. Your progress is shown, but new progress will not be saved.");
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
  // The default constructor is private, so `std::make_unique` could not call it.
  return std::unique_ptr<ProgressStore>(new ProgressStore());
}

// Counting comes after the flush so that values committed during it are not reported. A value in
// neither the log nor the file is lost; one that is only in the log is replayed at the next start,
// hence the two messages.
ProgressStore::~ProgressStore() {
  if (!writer_) return;
  const bool saved = writer_->flush(closePatience_);
  passOnWriterMessages();
  const size_t lost = unsavedCount();
  if (lost > 0) {
    logLine("store: " + countOf(lost, "progress value") + " could not be saved to " + path_.string() +
            " and will be lost");
  } else if (!saved) {
    logLine("store: the latest changes could not be committed to " + path_.string() + "; they are kept in " +
            pendingLogPath_.string() + " and saved at the next start");
  }
  // The waiting was already done by the flush above, so the writer gets no further time for its
  // own closing.
  writer_->setPatienceOnClose(std::chrono::milliseconds(0));
}

// ---------------------------------------------------------------- [reading]
bool ProgressStore::persistent() const { return writer_ != nullptr; }

// The pointer leads into `values_`, so use it before the next write.
const ProgressStore::Value* ProgressStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int ProgressStore::getInt(std::string_view key, int fallback) const {
  const Value* value = find(key);
  // Nothing is converted between kinds: a key set with `setFloat` to 2.0 gives the fallback here,
  // not 2.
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
  // Indexed by the position of the held type in `Value`, so this list must keep the same order as
  // that variant's types.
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

// ---------------------------------------------------------------- [writing]
void ProgressStore::setInt(std::string_view key, int value) { set(key, value); }
void ProgressStore::setFloat(std::string_view key, float value) { set(key, value); }
void ProgressStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void ProgressStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  // Without a writer no key is recorded, so `transactionKeys_` stays empty and `endTransaction`
  // does not reach `save`, which uses `writer_` unchecked.
  if (!writer_) return;
  if (transactionDepth_ > 0) {
    // Only the key is noted, once; `save` looks up its value when the transaction ends. Setting a
    // key to 1 and then to 2 in one transaction saves a single entry holding 2.
    if (std::find(transactionKeys_.begin(), transactionKeys_.end(), it->first) == transactionKeys_.end()) {
      transactionKeys_.push_back(it->first);
    }
    return;
  }
  save({it->first});
}

ProgressStore::Transaction::Transaction(ProgressStore& store) : store_(store) { ++store_.transactionDepth_; }

// Runs on an early return or an exception as well, and saves what was written up to then; there is
// no undo. The store must outlive the transaction.
ProgressStore::Transaction::~Transaction() { store_.endTransaction(); }

void ProgressStore::endTransaction() {
  // With two nested transactions the inner end takes the depth from 2 to 1 and returns; the outer
  // one reaches 0 and saves.
  if (--transactionDepth_ > 0) return;
  if (!transactionKeys_.empty()) save(std::exchange(transactionKeys_, {}));
}

// Needs a writer, at least one key, and every key present in `values_`, since neither
// `keys.front()` nor the lookup is checked.
void ProgressStore::save(const std::vector<std::string>& keys) {
  storage::Batch batch;
  batch.reserve(keys.size());
  for (const std::string& key : keys) batch.push_back({key, values_.find(key)->second});
  // The number is used up even if the submit fails, so no two batches of this store share one.
  const uint64_t number = ++lastNumber_;
  std::string error;
  if (writer_->submit(number, std::move(batch), error)) {
    if (logFailing_) {
      logFailing_ = false;
      logLine("store: changes reach " + pendingLogPath_.string() + " again");
    }
  } else {
    // A later failure for the same key replaces the number, so the key counts as unsaved until its
    // newest failed write is committed.
    for (const std::string& key : keys) notLogged_[key] = number;
    if (!logFailing_) {
      // Logged once: later failures belong to the same episode until a save works.
      logFailing_ = true;
      logLine("store: could not save \"" + keys.front() + "\" to " + pendingLogPath_.string() + " (" + error +
              "); the value is kept for this run and saving is tried again until it works");
    }
    tell(Notice::CannotSave,
         "Your progress cannot be saved right now (" + error +
             "). The game keeps it and saves it as soon as there is room on the disk.");
  }
  passOnWriterMessages();
}

size_t ProgressStore::unsavedCount() {
  if (!writer_) return 0;
  const uint64_t committed = writer_->committed();
  // A key noted with number 7 drops out once the writer has committed 7 or higher.
  std::erase_if(notLogged_, [committed](const auto& entry) { return entry.second <= committed; });
  return notLogged_.size();
}

bool ProgressStore::flush(std::chrono::milliseconds patience) {
  // True here means that nothing is waiting, not that progress is on disk.
  if (!writer_) return true;
  const bool done = writer_->flush(patience);
  passOnWriterMessages();
  return done;
}

std::vector<std::string> ProgressStore::takeNotices() {
  passOnWriterMessages();
  return std::exchange(notices_, {});
}

void ProgressStore::tell(Notice kind, std::string text) {
  // `told_` is not emptied by `takeNotices`, so a second spell of failed saving adds no new
  // notice, though it is logged again.
  if (!told_.insert(kind).second) return;
  notices_.push_back(std::move(text));
}

// The writer's messages wait until this is called, which happens on saving, flushing, taking
// notices and closing.
void ProgressStore::passOnWriterMessages() {
  if (!writer_) return;
  for (const std::string& line : writer_->takeMessages()) logLine(line);
}

}  // namespace rw
