#pragma once
// The engine's bridge to the platform's application interface, as far as the
// game reaches through it: the current activity, its package manager, and
// whether a package has a launchable app. Every call crosses into the
// platform and may fail; a failure throws BridgeError with the platform's
// message, which the caller is expected to catch.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace rw::games {

class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What starts an app; its presence is what "the app is installed" means.
struct LaunchIntent {
  std::string package;
};

class PackageManager {
 public:
  virtual ~PackageManager() = default;
  // The launch intent of `package`; none when no launchable app has that identifier.
  virtual std::optional<LaunchIntent> getLaunchIntentForPackage(std::string_view package) = 0;
};

class Activity {
 public:
  virtual ~Activity() = default;
  virtual PackageManager& getPackageManager() = 0;
};

class AppBridge {
 public:
  virtual ~AppBridge() = default;
  virtual Activity& currentActivity() = 0;
};

// The running game's bridge, provided by the game host; throws when none is.
inline AppBridge& appBridge() { return engine().service<AppBridge>(); }

}  // namespace rw::games
