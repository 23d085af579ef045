#pragma once
// The steps that later parts of the game add to the scenario language, each
// room in a file of its own: driving and contacts, the autopilot, screenshots,
// adverts, the games service, the vehicle behaviours.

namespace rw::scenario {
class Runner;
void addDriveSteps(Runner& runner);       // drive, touch, expect near
void addAutodriveStep(Runner& runner);    // autodrive
void addScreenshotStep(Runner& runner);   // screenshot
void addAdvertSteps(Runner& runner);      // adnetwork, advert, today, expect advert, expect banner
// gamesapp, gamesservice, dialog, relaunch, expect signedin, expect leaderboard, expect achievement
void addGamesSteps(Runner& runner);
void addBehaviourChecks(Runner& runner);  // expect dented, expect traffic, expect particles, expect skidmarks
inline void addGameSteps(Runner& runner) {
  addDriveSteps(runner);
  addAutodriveStep(runner);
  addScreenshotStep(runner);
  addAdvertSteps(runner);
  addGamesSteps(runner);
  addBehaviourChecks(runner);
}
}  // namespace rw::scenario
