// The settings panel prefab in a scene, driven as a player would, and the
// stored values it keeps.

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/runner.h"
#include "platform/audio/audio_source.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// The panel comes from its prefab and sits at the top level, so the scripts' paths begin with
// /Settings. The menu button is bound to the same component and operation that the scripts name in
// "press SettingsPanel.Open".
constexpr const char* kScene = R"({
  "scene": "Settings Test",
  "objects": [
    { "name": "Menu", "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
      "children": [
        { "name": "SettingsButton", "components": [ { "type": "UiRect", "rect": [20, 20, 200, 80] },
            { "type": "Button", "onClick": { "target": "/Settings", "component": "SettingsPanel", "operation": "Open" } } ] }
      ] },
    { "name": "Settings", "prefab": "settings_panel" }
  ]
})";

struct ScriptRun {
  int failed;
  std::string output;
  float masterVolume;  // the sound's volume when the script ended
};

// Each call builds its own Runner, so two calls with the same store path act like closing and
// restarting the program. An empty store keeps the path that content.host() chose.
ScriptRun run(testing::TestContent& content, const std::string& steps, const std::string& store = {}) {
  HostOptions options = content.host();
  if (!store.empty()) options.storePath = store;
  std::ostringstream out;
  scenario::Runner runner(options, out);
  const int failed = runner.run(scenario::parseScript(steps));
  // The volume is read while the runner still exists, because locals are destroyed only after the
  // result has been built.
  return {failed, out.str(), audioSystem().masterVolume()};
}

TEST(SettingsPanel, OpensFromAButtonAndKeepsEachSettingUnderItsOwnKey) {
  testing::TestContent content;
  content.addScene("settings.json", kScene);
  // Both runs are given this one file, which is how the second sees what the first stored.
  const std::string store = (content.dir() / "progress.db").string();
  // VolumeUp at 100% changes nothing, then three steps down of 10 points give 70%, stored as 0.7.
  // The sound count of 7 is one each for Open, VolumeUp, three VolumeDown and the two toggles, so
  // the press at the limit sounds too. Close comes after the count.
  ScriptRun first = run(content, R"(
start "Settings Test"
expect active /Settings/Dialog false
press SettingsPanel.Open
expect active /Settings/Dialog true
expect text /Settings/Dialog/Card/Volume/Value "100%"
press SettingsPanel.VolumeUp
expect text /Settings/Dialog/Card/Volume/Value "100%"
press SettingsPanel.VolumeDown
press SettingsPanel.VolumeDown
press SettingsPanel.VolumeDown
expect text /Settings/Dialog/Card/Volume/Value "70%"
expect store float settings.masterVolume 0.7
press SettingsPanel.ToggleFullscreen
expect store int settings.fullscreen 1
expect text /Settings/Dialog/Card/Fullscreen/Toggle/Text "On"
press SettingsPanel.ToggleAutoAccelerate
expect store int settings.autoAccelerate 1
expect sound /Settings count 7
press SettingsPanel.Close
expect active /Settings/Dialog false
)", store);
  EXPECT_EQ(first.failed, 0) << first.output;
  EXPECT_NEAR(first.masterVolume, 0.7f, 1e-5f);

  // The next start shows what was stored and plays at that volume from the first frame.
  ScriptRun second = run(content, R"(
start "Settings Test"
press SettingsPanel.Open
expect text /Settings/Dialog/Card/Volume/Value "70%"
expect text /Settings/Dialog/Card/AutoAccelerate/Toggle/Text "On"
)", store);
  EXPECT_EQ(second.failed, 0) << second.output;
  // The second script never changes the volume, so 0.7 can only have come from the store.
  EXPECT_NEAR(second.masterVolume, 0.7f, 1e-5f);
}

TEST(SettingsPanel, ABadStoredVolumePlaysAtTheNearestVolume) {
  testing::TestContent content;
  content.addScene("settings.json", kScene);
  // Values outside 0 to 1 are pulled to the nearer end: 7 shows as 100% and -2 as 0%.
  for (auto [stored, shown] : {std::pair{"7", "100%"}, std::pair{"-2", "0%"}}) {
    SCOPED_TRACE(stored);
    // The value is stored before the scene starts, so the panel meets it on loading. The raw
    // string ends with an opening quote that the text after shown closes.
    ScriptRun r = run(content, std::string("store float settings.masterVolume ") + stored + R"(
start "Settings Test"
press SettingsPanel.Open
expect text /Settings/Dialog/Card/Volume/Value ")" + shown + "\"\n");
    EXPECT_EQ(r.failed, 0) << r.output;
  }
  // The step down starts from the limited volume: 1.0 - 0.1 stores 0.9, where stepping from the
  // raw 7 would store 6.9.
  ScriptRun down = run(content, R"(
store float settings.masterVolume 7
start "Settings Test"
press SettingsPanel.Open
press SettingsPanel.VolumeDown
expect store float settings.masterVolume 0.9
)");
  EXPECT_EQ(down.failed, 0) << down.output;
}

}  // namespace
}  // namespace rw
