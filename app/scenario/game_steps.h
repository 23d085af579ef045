#pragma once
// The steps that later parts of the game add to the scenario language, each
// room in a file of its own: driving and contacts, the autopilot, screenshots,
// adverts.

namespace rw::scenario {
class Runner;
void addDriveSteps(Runner& runner);       // drive, touch, expect near
void addAutodriveStep(Runner& runner);    // autodrive
void addScreenshotStep(Runner& runner);   // screenshot
void addAdvertSteps(Runner& runner);      // adnetwork, advert, today, expect advert, expect banner
inline void addGameSteps(Runner& runner) {
  addDriveSteps(runner);
  addAutodriveStep(runner);
  addScreenshotStep(runner);
  addAdvertSteps(runner);
}
}  // namespace rw::scenario
