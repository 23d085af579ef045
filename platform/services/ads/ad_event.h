#pragma once
// An advert SDK's event: any number of handlers, called in the order they
// subscribed. Emitting works on a copy of the list, so a handler may destroy
// the advert whose event it is handling, or subscribe and unsubscribe others.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rw::ads {

using SubscriptionId = uint64_t;

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId subscribe(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void unsubscribe(SubscriptionId id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  void emit(const Args&... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.handler(args...);
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  SubscriptionId lastId_ = 0;
};

}  // namespace rw::ads
