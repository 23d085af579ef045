#pragma once
// The platform's native dialogs: a yes/no question drawn by the platform over
// the game. Yes opens the dialog's link, if it has one; either answer closes
// the dialog. Every native dialog reports its answer through one shared
// completion notification, to which any number of listeners subscribe.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace rw::dialogs {

// How a native dialog ended; yes and no are the answers of a yes/no dialog.
enum class DialogState { Ok = 0, Yes = 1, No = 2, Rated = 3, Remind = 4, Declined = 5, Closed = 6 };

const char* nameOf(DialogState state);

class DialogCompletion {
 public:
  using Listener = std::function<void(DialogState)>;
  using Subscription = uint64_t;  // 0 is never a subscription

  Subscription subscribe(Listener listener);
  // Unknown or already ended subscriptions are ignored.
  void unsubscribe(Subscription subscription);
  // Tells every listener subscribed when the call begins, in the order they subscribed.
  void notify(DialogState state);
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<Subscription, Listener>> listeners_;
  Subscription next_ = 1;
};

struct YesNoDialog {
  std::string title;
  std::string message;
  std::string yesLabel;
  std::string noLabel;
  std::string url;  // opened on yes; empty: nothing to open
};

class NativeDialogs {
 public:
  virtual ~NativeDialogs() = default;
  // Shows the dialog over the game (above any shown before it, which wait their turn).
  virtual void showYesNo(YesNoDialog dialog) = 0;
  DialogCompletion& completion() { return completion_; }

 private:
  DialogCompletion completion_;
};

// The running game's native dialogs, provided by the game host; throws when none is.
inline NativeDialogs& nativeDialogs() { return engine().service<NativeDialogs>(); }

}  // namespace rw::dialogs
