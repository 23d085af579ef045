#pragma once
// The result screen of scene "Game Over". Every level run ends here: it reads
// the outcome record the run left in the store, credits the earning, shows the
// outcome's panel and sound, and on a completed level raises the score,
// unlocks the next level and may ask for a rating. Its buttons lead on to the
// next level, the same level again or the main menu, each behind the loading
// panel.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace rw {

class FinalGameOver : public Component {
 public:
  // Loading waits, in seconds of scaled time.
  static constexpr double kRestartWaitSeconds = 6.0;
  static constexpr double kMainMenuWaitSeconds = 6.0;
  static constexpr double kNextWaitSeconds = 5.0;
  // What a completed level adds to the leaderboard score.
  static constexpr int kScorePerCompletion = 150;
  // The last career level and the last jump level number; Next stops before them.
  static constexpr int kLastLevel = 10;
  // Every third career level offers the rate prompt.
  static constexpr int kRatePromptEvery = 3;

  ObjectRef crash;
  ObjectRef timeUp;
  ObjectRef levelComplete;
  ObjectRef loading;     // a modal panel: while it is up nothing beneath takes a tap
  ObjectRef earningTxt;  // carries the label that shows the run's earning
  ObjectRef timeTxt;     // carries the label that shows the time left
  ObjectRef dialog;      // the rate prompt
  ClipRef levelCompleteClip;
  ClipRef CrashClip;
  ClipRef click;
  ObjectRef next;
  std::string storePageLink;  // the game's own store page (the main menu's rate link too)

  static void reflect(TypeBuilder<FinalGameOver>& t) {
    t.field("crash", &FinalGameOver::crash, kRequired)
        .field("timeUp", &FinalGameOver::timeUp, kRequired)
        .field("levelComplete", &FinalGameOver::levelComplete, kRequired)
        .field("loading", &FinalGameOver::loading, kRequired)
        .field("earningTxt", &FinalGameOver::earningTxt, kRequired)
        .field("timeTxt", &FinalGameOver::timeTxt, kRequired)
        .field("dialog", &FinalGameOver::dialog, kRequired)
        .field("levelCompleteClip", &FinalGameOver::levelCompleteClip, kRequired)
        .field("CrashClip", &FinalGameOver::CrashClip, kRequired)
        .field("click", &FinalGameOver::click, kRequired)
        .field("next", &FinalGameOver::next, kRequired)
        .field("storePageLink", &FinalGameOver::storePageLink, Required{"every store link is part of the content"})
        .op("Next", &FinalGameOver::Next)
        .op("Restart", &FinalGameOver::Restart)
        .op("mainMenu", &FinalGameOver::mainMenu)
        .op("rateusnow", &FinalGameOver::rateusnow)
        .op("rateuslater", &FinalGameOver::rateuslater);
  }

  // Creation: asks for the banner and hides Next after career level 10.
  void awake() override;
  // Scene start: credits the earning, shows the outcome, scores and unlocks.
  void start() override;
  void checkContent(std::vector<std::string>& problems) const override;

  // The following level number of the run's mode, 5 s behind the loading panel;
  // after a free-roam run, free roam again.
  void Next();
  // The same level (or the timer-less drive, or free roam) again, 6 s behind the loading panel.
  void Restart();
  // Back to "Main Menu", 6 s behind the loading panel.
  void mainMenu();
  // Opens the store page and never offers the rate prompt again.
  void rateusnow();
  // Closes the rate prompt; it returns on a later completion.
  void rateuslater();

 private:
  Routine Wait();
  Routine Wait1();
  Routine Wait2();
  void playCompleteSound();
  void playCrashSound();
  void playclickSound();
  void showLevelComplete();
  // True (with a log line) once a button has started a scene load.
  bool ignoredWhileLeaving(std::string_view operation) const;
  // Where Restart and Next lead: "FreeMode" after a free-roam run, else "GamePlay".
  const char* playScene() const;

  // Set once a button has started a scene load. The modal loading panel keeps
  // a second tap from reaching any button; this keeps any other caller (a
  // second call in the same frame, the back key later) from starting a second
  // load, which would skip a level on Next.
  bool leaving_ = false;
  bool fromFreeRoam_ = false;  // the run that ended here was a free-roam run
};

}  // namespace rw
