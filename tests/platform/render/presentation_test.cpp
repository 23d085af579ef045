// The components that tune how the game looks and sounds, and pausing a run
// when the window loses the focus; all headless.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "game/play/run_pause.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_sound.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/loading_bar.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// Stands in for a level run with a pause button.
class FakeRun : public Component {
 public:
  bool isPause = false;
  // Counts the calls, because isPause alone would look the same after a second, unwanted pause.
  int pauses = 0;
  static void reflect(TypeBuilder<FakeRun>& t) {
    // These two names are how the pausing code reaches the run, so they must match the strings in
    // kFakeRuns.
    t.field("isPause", &FakeRun::isPause).op("pauseFunction", &FakeRun::pauseFunction);
  }
  void pauseFunction() {
    ++pauses;
    isPause = true;
  }
};

// Count and Loading start inactive, so each test decides when they are first shown. The pitches,
// top speed and loading seconds are the figures the expected values below are worked out from.
constexpr const char* kScene = R"({
  "scene": "Presentation",
  "objects": [
    { "name": "Run", "components": [ { "type": "FakeRun" } ] },
    { "name": "Car", "components": [ { "type": "AudioSource", "clip": "engine_loop", "loop": true, "playOnAwake": true },
                                     { "type": "EngineSound", "idlePitch": 0.8, "maxPitch": 2.0, "topSpeedKmh": 100 } ] },
    { "name": "Ui", "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
      "children": [
        { "name": "Count", "active": false,
          "components": [ { "type": "UiRect" }, { "type": "Label", "text": "3" }, { "type": "AudioSource" },
                          { "type": "CountdownCue" } ] },
        { "name": "Loading", "active": false,
          "components": [ { "type": "UiRect", "stretch": true }, { "type": "Panel", "style": "loading", "modal": true },
                          { "type": "LoadingBar", "seconds": 5 } ] }
      ] }
  ]
})";

// Boots a fresh headless host on the scene above for each test. FakeRun must be registered before
// boot, because the scene names it as a component type. content is declared before host, so it is
// destroyed after it.
struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    // The registry outlives a fixture, so a second test in the same process finds the type already
    // there and must not add it again.
    if (!registry().find("FakeRun")) registry().add<FakeRun>("FakeRun");
    content.addScene("presentation.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    // ASSERT cannot be used in a constructor, so a failed boot is recorded here and the test
    // carries on.
    if (!host->boot("Presentation", &error)) ADD_FAILURE() << error;
  }
  // The path must exist in the scene, as the result is dereferenced unchecked. Inactive objects
  // can be looked up too.
  GameObject& object(const char* path) { return *host->engine().findByPath(path); }
  void seconds(double s) {
    // Sixty frames make a second. Adding 0.5 rounds to the nearest frame, so 2.5 seconds gives 150
    // frames even if the product comes out a hair low.
    for (int i = 0; i < int(s * 60.0 + 0.5); ++i) host->frame();
  }
};

const PausableRun kFakeRuns[] = {{"FakeRun", "pauseFunction", "isPause"}};

TEST(RunPause, PausesARunningLevelOnceAndLeavesAPausedOrHiddenOneAlone) {
  Fixture f;
  FakeRun& run = *f.object("/Run").getComponent<FakeRun>();
  EXPECT_EQ(pauseRunningLevels(f.host->engine(), kFakeRuns), 1);
  EXPECT_EQ(run.pauses, 1);
  EXPECT_EQ(pauseRunningLevels(f.host->engine(), kFakeRuns), 0);  // already paused
  // With the flag cleared the run could be paused again, so the 0 below is due to the hidden
  // object and not to the flag.
  run.isPause = false;
  f.object("/Run").setActive(false);
  EXPECT_EQ(pauseRunningLevels(f.host->engine(), kFakeRuns), 0);  // no run on screen
  EXPECT_EQ(run.pauses, 1);
  EXPECT_EQ(pauseRunningLevels(f.host->engine()), 0);  // the game's own runs: none in this scene
}

TEST(EngineSound, ThePitchRisesWithTheSpeedAndHoldsWhilePaused) {
  Fixture f;
  AudioSource& source = *f.object("/Car").getComponent<AudioSource>();
  f.seconds(0.5);
  EXPECT_NEAR(source.pitch, 0.8f, 1e-3f);  // standing still
  // 50 km/h, half the top speed: half way from idle to max once it has caught up.
  for (int i = 0; i < 180; ++i) {
    Transform& t = f.object("/Car").transform();
    // 50 km/h is 13.9 m/s, or about 0.23 m a frame. The car is moved only by its position, so the
    // sound has to work out the speed from that.
    t.setPosition(t.position() + glm::vec3(0, 0, 50.0f / 3.6f / 60.0f));
    f.host->frame();
  }
  // Half way from 0.8 to 2.0 is 0.8 + 0.5 * 1.2 = 1.4.
  EXPECT_NEAR(source.pitch, 1.4f, 0.02f);
  f.host->engine().clock().setTimeScale(0);
  // The car jumps back some 42 m while time stands still, and the pitch must not react.
  f.object("/Car").transform().setPosition({0, 0, 0});
  f.seconds(0.5);
  EXPECT_NEAR(source.pitch, 1.4f, 0.02f);
  // A placement far away is no burst of speed.
  f.host->engine().clock().setTimeScale(1);
  // Taken as movement, 500 m in one frame would be far beyond the top speed and push the pitch
  // towards 2.0.
  f.object("/Car").transform().setPosition({500, 0, 0});
  f.host->frame();
  EXPECT_LT(source.pitch, 1.45f);
}

TEST(CountdownCue, EachShowingBeepsAndTheLastOneSaysGo) {
  Fixture f;
  GameObject& count = f.object("/Ui/Count");
  audioSystem().clearMark();
  for (const char* text : {"3", "2", "1", "GO"}) {
    // Hiding it first makes each round a new showing, and the text is set while hidden so that it
    // is in place when the cue starts. No frame runs in this loop, so the sounds must come from
    // the activation itself.
    count.setActive(false);
    count.getComponent<Label>()->text = text;
    count.setActive(true);
  }
  std::vector<std::string> clips;
  const auto& plays = audioSystem().plays();
  // Filtered by source because the car's engine loop plays through the same audio system.
  for (size_t i = audioSystem().markIndex(); i < plays.size(); ++i)
    if (plays[i].source == count.ref()) clips.push_back(plays[i].clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"countdown_beep", "countdown_beep", "countdown_beep", "countdown_go"}));
}

TEST(LoadingBar, FillsOverItsWaitInScaledTimeFromWhenThePanelShows) {
  Fixture f;
  f.seconds(3);  // time before the panel shows does not count
  GameObject& loading = f.object("/Ui/Loading");
  loading.setActive(true);
  const LoadingBar& bar = *loading.getComponent<LoadingBar>();
  EXPECT_NEAR(bar.progress(), 0.0f, 1e-4f);
  f.seconds(2.5);
  EXPECT_NEAR(bar.progress(), 0.5f, 0.01f);
  // At time scale 0 frames still run, 120 of them here, but the bar must stay at half.
  f.host->engine().clock().setTimeScale(0);
  f.seconds(2);
  EXPECT_NEAR(bar.progress(), 0.5f, 0.01f);
  f.host->engine().clock().setTimeScale(1);
  // 2.5 + 4 = 6.5 seconds is past the 5 second wait, so this also checks that progress stops at 1.
  f.seconds(4);
  EXPECT_FLOAT_EQ(bar.progress(), 1.0f);
}

}  // namespace
}  // namespace rw
