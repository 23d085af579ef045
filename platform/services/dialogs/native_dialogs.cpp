#include "platform/services/dialogs/native_dialogs.h"

#include <algorithm>

namespace rw::dialogs {

const char* nameOf(DialogState state) {
  switch (state) {
    case DialogState::Ok: return "ok";
    case DialogState::Yes: return "yes";
    case DialogState::No: return "no";
    case DialogState::Rated: return "rated";
    case DialogState::Remind: return "remind";
    case DialogState::Declined: return "declined";
    case DialogState::Closed: return "closed";
  }
  return "unknown";
}

DialogCompletion::Subscription DialogCompletion::subscribe(Listener listener) {
  Subscription id = next_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void DialogCompletion::unsubscribe(Subscription subscription) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first == subscription; });
}

void DialogCompletion::notify(DialogState state) {
  // A listener may subscribe or unsubscribe while it is told: work on a copy,
  // and skip the ones that went in the meantime.
  auto snapshot = listeners_;
  for (auto& entry : snapshot) {
    const auto id = entry.first;
    bool stillThere = std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& e) { return e.first == id; });
    if (stillThere) entry.second(state);
  }
}

}  // namespace rw::dialogs
