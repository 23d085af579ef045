/*
 * Answers questions about installed apps from a set of package names, which starts with the games
 * app and is changed by the settings file or by setInstalled. The activity and the package manager
 * it hands out are both this same object, so those references last only as long as it does. Each
 * step across the bridge checks the failure message first, so one set between two steps stops the
 * second.
 */
#include "platform/services/games/local_device.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/services/games/games_app.h"

namespace rw::games {

std::filesystem::path LocalDevice::settingsBesideStore(const std::filesystem::path& storeFile) {
  return storeFile.parent_path() / "device.json";
}

LocalDevice::LocalDevice() { installed_.insert(kGamesAppPackage); }

void LocalDevice::applySettings(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code form, a path that cannot be examined counts as no file instead of
  // throwing.
  if (!std::filesystem::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
  // below.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  const std::string where = "device: [" + file.string() + "] ";
  if (json.is_discarded() || !json.is_object()) {
    logLine(where + "is not a JSON object; the device settings stay as they were");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (key != "gamesAppInstalled") {
      logLine(where + "/" + key + ": unknown setting, ignored");
      continue;
    }
    if (!value.is_boolean()) {
      logLine(where + "/gamesAppInstalled: must be true or false; left as it was");
      continue;
    }
    setInstalled(kGamesAppPackage, value.get<bool>());
  }
}

void LocalDevice::setInstalled(std::string_view package, bool installed) {
  if (installed) installed_.emplace(package);
  else if (auto it = installed_.find(package); it != installed_.end()) installed_.erase(it);
}

bool LocalDevice::installed(std::string_view package) const { return installed_.contains(package); }

void LocalDevice::throwIfFailing() const {
  if (failure_) throw BridgeError(*failure_);
}

Activity& LocalDevice::currentActivity() {
  throwIfFailing();
  return *this;
}

PackageManager& LocalDevice::getPackageManager() {
  throwIfFailing();
  return *this;
}

std::optional<LaunchIntent> LocalDevice::getLaunchIntentForPackage(std::string_view package) {
  throwIfFailing();
  // A missing app is an empty result; BridgeError is kept for a failing bridge.
  if (!installed(package)) return std::nullopt;
  return LaunchIntent{std::string(package)};
}

}  // namespace rw::games
