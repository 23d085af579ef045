#include "platform/services/games/local_device.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/games/games_app.h"
#include "services_fixture.h"
#include "tests/support/test_log.h"

namespace rw::games {
namespace {

// Takes the whole route a caller would take, so it throws BridgeError while the bridge is set to
// fail.
bool launchable(LocalDevice& device, std::string_view package) {
  return device.currentActivity().getPackageManager().getLaunchIntentForPackage(package).has_value();
}

TEST(LocalDevice, TheGamesAppIsInstalledUntilSaidOtherwise) {
  LocalDevice device;
  EXPECT_TRUE(launchable(device, kGamesAppPackage));
  EXPECT_FALSE(launchable(device, "com.example.other"));
  device.setInstalled(kGamesAppPackage, false);
  EXPECT_FALSE(launchable(device, kGamesAppPackage));
  device.setInstalled(kGamesAppPackage, true);
  EXPECT_TRUE(launchable(device, kGamesAppPackage));
}

TEST(LocalDevice, AFailingBridgeThrowsThePlatformsMessage) {
  LocalDevice device;
  device.failBridge("no activity");
  try {
    device.currentActivity();
    FAIL() << "no error";
  } catch (const BridgeError& e) {
    EXPECT_STREQ(e.what(), "no activity");
  }
  // An empty optional mends the bridge, and the app is still installed as before.
  device.failBridge(std::nullopt);
  EXPECT_TRUE(launchable(device, kGamesAppPackage));
}

TEST(LocalDevice, TheSettingsFileCanSayTheGamesAppIsMissing) {
  rw::testing::TempFolder folder;
  const auto file = LocalDevice::settingsBesideStore(folder.dir() / "progress.db");
  EXPECT_EQ(file, folder.dir() / "device.json");
  LocalDevice device;
  device.applySettings(file);  // no file: nothing changes
  EXPECT_TRUE(device.installed(kGamesAppPackage));
  std::ofstream(file) << R"({ "gamesAppInstalled": false })";
  device.applySettings(file);
  EXPECT_FALSE(device.installed(kGamesAppPackage));
}

TEST(LocalDevice, ABadSettingsFileIsLoggedAndChangesNothing) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // The misspelt key in the last case is reported as unknown rather than passed over.
  const Case cases[] = {
      {"{ nope", "is not a JSON object"},
      {R"({ "gamesAppInstalled": "no" })", "/gamesAppInstalled: must be true or false"},
      {R"({ "gamesAppInstaled": false })", "/gamesAppInstaled: unknown setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rw::testing::TempFolder folder;
    const auto file = folder.dir() / "device.json";
    std::ofstream(file) << c.text;
    rw::testing::TestLog log;
    LocalDevice device;
    device.applySettings(file);
    // The app starts out installed, so a "false" wrongly taken from a bad file would show here.
    EXPECT_TRUE(device.installed(kGamesAppPackage));
    bool found = false;
    // One and the same line must name both the file and the complaint.
    for (const auto& line : log.lines())
      found |= line.find(file.string()) != std::string::npos && line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace rw::games
