#pragma once
// What a run records for checks to count (log lines, sounds played), kept
// bounded over a long session: past `limit` entries the oldest go, those
// before the mark first. Counts since the mark stay exact until something
// written since the mark has gone too, which droppedSinceMark() tells.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace rw {

template <class T>
class KeptRecords {
 public:
  explicit KeptRecords(size_t limit) : limit_(std::max<size_t>(limit, 2)) {}

  void push(T entry) {
    entries_.push_back(std::move(entry));
    if (entries_.size() <= limit_) return;
    // The older half goes at once, so an entry costs the same however long the run.
    const size_t drop = entries_.size() - limit_ / 2;
    const size_t beforeMark = std::min(drop, mark_);
    droppedSinceMark_ += drop - beforeMark;
    mark_ -= beforeMark;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  const std::vector<T>& entries() const { return entries_; }
  size_t markIndex() const { return mark_; }
  size_t droppedSinceMark() const { return droppedSinceMark_; }
  void clearMark() {
    mark_ = entries_.size();
    droppedSinceMark_ = 0;
  }
  void clear() {
    entries_.clear();
    mark_ = 0;
    droppedSinceMark_ = 0;
  }

 private:
  size_t limit_;
  std::vector<T> entries_;
  size_t mark_ = 0;
  size_t droppedSinceMark_ = 0;
};

}  // namespace rw
