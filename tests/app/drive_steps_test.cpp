// The driving steps of the scenario language: what they hold, and what they
// say when they cannot do what the line asks.

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/runner.h"
#include "platform/physics/vehicle_scene_manager.h"
#include "platform/physics/vehicle_controller.h"

namespace rw::scenario {
namespace {

// Short scripts run on the game's own "Physics Test" scene, and the tests then read either the
// report or the live input axes and the car. A drive step leaves its values held, and later frames
// write them to the axes again until a drive with zero throttle and steer lets go. A Runner keeps
// its game between calls of run(), so a second script carries on without another start.
HostOptions gameOptions() {
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  return options;
}

TEST(DriveSteps, BadLinesFailWithWhatIsWrong) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Throttle and steer range from -1 to 1 but brake from 0 to 1, and the words must come in the
  // order of the usage line, so swapping steer and throttle is refused as well.
  const Case cases[] = {
      {"drive throttle 2 steer 0", "throttle \"2\" must be a number from -1 to 1"},
      {"drive throttle 1 steer right", "steer \"right\" must be a number from -1 to 1"},
      {"drive throttle 0 steer 0 brake -1", "brake \"-1\" must be a number from 0 to 1"},
      {"drive throttle 1", "usage: drive throttle T steer S [brake B]"},
      {"drive steer 1 throttle 1", "usage: drive throttle T steer S [brake B]"},
      {"touch /Start", "/Start has no enabled collider"},
      {"touch /Car/Body", "/Car/Body is part of the player vehicle"},
      {"touch /Nowhere", "Nowhere"},
      {"expect near /Car /Ramp far", "the distance \"far\" must be a number of metres"},
      {"expect near /Car /Ramp 5", "/Car and /Ramp are 60"},
      {"expect near /Car", "usage: expect near REF REF DISTANCE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::ostringstream out;
    Runner runner(gameOptions(), out);
    // The start line succeeds, so the single failure expected below belongs to the line under
    // test.
    const int failed = runner.run(parseScript(std::string("start \"Physics Test\"\n") + c.line + "\n"));
    EXPECT_EQ(failed, 1) << out.str();
    EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
  }
}

TEST(DriveSteps, TouchWithoutAPlayerCarSaysSo) {
  std::ostringstream out;
  Runner runner(gameOptions(), out);
  // The set step itself passes; with /Car inactive, touch has no vehicle to use and is the one
  // failure.
  const int failed = runner.run(parseScript("start \"Physics Test\"\nset /Car.active false\ntouch /Gate\n"));
  EXPECT_EQ(failed, 1) << out.str();
  EXPECT_NE(out.str().find("there is no active player vehicle to touch /Gate"), std::string::npos) << out.str();
}

TEST(DriveSteps, DriveHoldsItsInputsEveryFrameUntilLetGo) {
  std::ostringstream out;
  Runner runner(gameOptions(), out);
  // 0.5 and -0.25 have exact binary forms, so the axes can be compared with EXPECT_EQ. The brake
  // is left out of the line and reads as 0.
  ASSERT_EQ(runner.run(parseScript("start \"Physics Test\"\ndrive throttle 0.5 steer -0.25\nframes 1\n")), 0)
      << out.str();
  Input& input = runner.host().engine().input();
  EXPECT_EQ(input.virtualAxis("throttle"), 0.5f);
  EXPECT_EQ(input.virtualAxis("steer"), -0.25f);
  EXPECT_EQ(input.virtualAxis("brake"), 0.0f);
  // Something else lets go of the axis: the next frame holds it again.
  input.clearVirtualAxis("throttle");
  runner.frame();
  EXPECT_EQ(input.virtualAxis("throttle"), 0.5f);
  VehicleController* car = VehicleSceneManager::activePlayerVehicle();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->throttle(), 0.5f);

  // Zero throttle and steer end the hold, where any other values would start a new one.
  ASSERT_EQ(runner.run(parseScript("drive throttle 0 steer 0\n")), 0) << out.str();
  // If the drive step still held the axis, the next frame would put 0 back in place of 0.8.
  input.setVirtualAxis("throttle", 0.8f);  // an on-screen pedal
  runner.frame();
  EXPECT_EQ(input.virtualAxis("throttle"), 0.8f) << "let go, the axes are the controls' again";
}

}  // namespace
}  // namespace rw::scenario
