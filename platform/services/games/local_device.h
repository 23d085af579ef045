#pragma once
// The desktop's stand-in for the phone the game would run on, as far as the
// game asks about it: which apps are installed. The platform's games app is
// installed unless the player's device settings or a scenario say otherwise.
//
// Device settings: an optional JSON file beside the progress store,
//   { "gamesAppInstalled": false }

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/games/app_bridge.h"

namespace rw::games {

class LocalDevice : public AppBridge, private Activity, private PackageManager {
 public:
  // The device settings file beside the progress store's.
  static std::filesystem::path settingsBesideStore(const std::filesystem::path& storeFile);

  LocalDevice();  // with the games app installed

  // Applies the settings file, if there is one; a bad file is logged with
  // what is wrong in it and changes nothing.
  void applySettings(const std::filesystem::path& file);

  void setInstalled(std::string_view package, bool installed);
  bool installed(std::string_view package) const;
  // Makes every later call across the bridge fail with `message` (none: they work again).
  void failBridge(std::optional<std::string> message) { failure_ = std::move(message); }

  Activity& currentActivity() override;

 private:
  PackageManager& getPackageManager() override;
  std::optional<LaunchIntent> getLaunchIntentForPackage(std::string_view package) override;
  void throwIfFailing() const;

  std::set<std::string, std::less<>> installed_;
  std::optional<std::string> failure_;
};

}  // namespace rw::games
