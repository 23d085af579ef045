#pragma once
// The advert networks' deliveries: each is a due time in real seconds and
// what to do then. run() delivers, in due order (ties in the order they were
// added), those that were due when it started; what they add waits for a
// later run, so a load that fails and retries at once cannot spin.

#include <cstdint>
#include <functional>
#include <vector>

namespace rw::ads {

class DueQueue {
 public:
  void at(double dueSeconds, std::function<void()> delivery);
  void run(double nowSeconds);
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    uint64_t order;
    std::function<void()> delivery;
  };
  std::vector<Entry> entries_;
  uint64_t nextOrder_ = 0;
};

}  // namespace rw::ads
