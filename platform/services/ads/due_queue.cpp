/*
 * Holds callbacks until they are due: at() numbers each one as it comes, and run() takes out the
 * due ones, sorts them and calls them.
 */
#include "platform/services/ads/due_queue.h"

#include <algorithm>

namespace rw::ads {

void DueQueue::at(double dueSeconds, std::function<void()> delivery) {
  entries_.push_back({dueSeconds, nextOrder_++, std::move(delivery)});
}

void DueQueue::run(double nowSeconds) {
  std::vector<Entry> due;
  std::vector<Entry> later;
  for (auto& e : entries_) (e.due <= nowSeconds ? due : later).push_back(std::move(e));
  // Put back before the calls, so what a delivery adds through at() is kept.
  entries_ = std::move(later);
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& e : due) e.delivery();
}

}  // namespace rw::ads
