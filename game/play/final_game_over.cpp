#include "game/play/final_game_over.h"

// Sections: store arithmetic | creation and scene start | buttons | load routines | sounds | content check.

#include <climits>
#include <cstdint>

#include "game/ads/ad_manager.h"
#include "game/progress/keys.h"
#include "game/progress/waits.h"
#include "game/services/orvel_manager.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

// ---------------------------------------------------------------- store arithmetic

// a + b as the store keeps it. The screen trusts stored numbers, but a sum
// past the 32-bit range is kept at the limit (with a log line) rather than
// wrapping a coin balance round to a negative one.
int addStored(int a, int b, std::string_view what) {
  int64_t sum = int64_t{a} + int64_t{b};
  if (sum > INT_MAX || sum < INT_MIN) {
    logLine("FinalGameOver: " + std::string(what) + " " + std::to_string(a) + " + " + std::to_string(b) +
            " is out of range; kept at the limit");
    return sum > INT_MAX ? INT_MAX : INT_MIN;
  }
  return static_cast<int>(sum);
}

}  // namespace

// ---------------------------------------------------------------- creation and scene start

void FinalGameOver::awake() {
  // Free roam has no level numbers: its result leads back into free roam.
  fromFreeRoam_ = engine().previousSceneName() == scenes::kFreeMode;
  onAdManager(&AdManager::ShowBanner);
  // Read in every mode: a jump level finished while "Level" holds 10 hides Next too.
  if (progress::get(progress::kLevel) == kLastLevel) setActive(next, false);
}

void FinalGameOver::start() {
  // A pause menu may have left the audio paused or the world stopped; the
  // loading waits below run in scaled time, so it must run at full speed.
  audioSystem().setPaused(false);
  engine().clock().setTimeScale(1.0);

  // The credit, the score and the unlock are saved as one, so a game killed
  // on this screen never keeps the coins without the score.
  auto together = progress::store().transaction();
  const int earning = progress::get(progress::kEarning);
  const int timeLeft = progress::get(progress::kTime);
  progress::set(progress::kTotalEarning, addStored(progress::get(progress::kTotalEarning), earning, "TotalEarning"));
  setTextOn(timeTxt, " " + std::to_string(timeLeft) + " Sec");
  setTextOn(earningTxt, std::to_string(earning));

  const std::string outcome = progress::get(progress::kGameOver);
  if (outcome == progress::kTimeUp) {
    showAdSequence(3);
    playCrashSound();
    setActive(timeUp, true);
  }
  if (outcome == progress::kCrash) {
    showAdSequence(1);
    playCrashSound();
    setActive(crash, true);
  }
  if (outcome == progress::kLevelComplete) showLevelComplete();
  // "LevelSkipped", an empty record or anything else: no panel and no sound.
}

void FinalGameOver::showLevelComplete() {
  using namespace progress;
  set(kScore, addStored(get(kScore), kScorePerCompletion, "Score"));
  if (OrvelManager* games = OrvelManager::Instance()) games->postScore(get(kScore));
  playCompleteSound();

  const int mode = get(kModeSelect);
  const int level = get(kLevel);
  // Only finishing the highest unlocked level unlocks one more; replays unlock nothing.
  if (mode == kModeCareer && get(kUnlockedLevel) == level) {
    set(kUnlockedLevel, addStored(get(kUnlockedLevel), 1, "UnlockedLevel"));
  }
  if (mode == kModeJump && int64_t{get(kJumpUnlockedLevel)} + kJumpLevelOffset == get(kJumpLevel)) {
    set(kJumpUnlockedLevel, get(kJumpUnlockedLevel) + 1);
  }
  // The career level decides in every mode, and a missing "Level" (0) counts as a multiple of 3.
  if (level % kRatePromptEvery == 0 && get(kRateUs) == 0) setActive(dialog, true);
  // The career level decides here too, in every mode.
  if (OrvelManager* games = OrvelManager::Instance()) {
    if (level == 1) games->UnlockAchievment01();
    else if (level == 5) games->UnlockAchievment02();
  }
  setActive(levelComplete, true);
}

// ---------------------------------------------------------------- buttons

bool FinalGameOver::ignoredWhileLeaving(std::string_view operation) const {
  if (!leaving_) return false;
  logLine("FinalGameOver: " + std::string(operation) + " ignored, a scene load is already under way");
  return true;
}

void FinalGameOver::Next() {
  if (ignoredWhileLeaving("Next")) return;
  playclickSound();
  using namespace progress;
  if (fromFreeRoam_) {
    leaving_ = true;
    setActive(loading, true);
    startRoutine(Wait2());
    return;
  }
  // Next does not look at the unlock counts: the scene offers it only on the completion panel.
  if (get(kModeSelect) == kModeCareer && get(kLevel) < kLastLevel) {
    leaving_ = true;
    setActive(loading, true);
    set(kLevel, get(kLevel) + 1);
    startRoutine(Wait2());
  }
  if (get(kModeSelect) == kModeJump && get(kJumpLevel) < kLastLevel) {
    leaving_ = true;
    setActive(loading, true);
    set(kJumpLevel, get(kJumpLevel) + 1);
    startRoutine(Wait2());
  }
  // The advert calls come whether or not a level is loaded.
  onAdManager(&AdManager::HideBanner);
  showAdSequence(0);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
  // After the last level nothing loads, so no wait would hide the rectangle: the screen stays
  // as it was, with its own banner back.
  if (!leaving_) {
    onAdManager(&AdManager::HidePylonBannerRectangle);
    onAdManager(&AdManager::ShowBanner);
  }
}

void FinalGameOver::Restart() {
  if (ignoredWhileLeaving("Restart")) return;
  leaving_ = true;
  playclickSound();
  setActive(loading, true);
  startRoutine(Wait());
  showAdSequence(2);
  onAdManager(&AdManager::HideBanner);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

void FinalGameOver::mainMenu() {
  if (ignoredWhileLeaving("mainMenu")) return;
  leaving_ = true;
  playclickSound();
  setActive(loading, true);
  startRoutine(Wait1());
  showAdSequence(3);
  onAdManager(&AdManager::HideBanner);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

void FinalGameOver::rateusnow() {
  playclickSound();
  if (storePageLink.empty()) logLine("FinalGameOver: storePageLink is empty; there is no store page to open");
  else urlOpener().open(storePageLink);
  progress::set(progress::kRateUs, 1);
  setActive(dialog, false);
}

void FinalGameOver::rateuslater() {
  playclickSound();
  setActive(dialog, false);
}

// ---------------------------------------------------------------- load routines

Routine FinalGameOver::Wait() {
  co_await seconds(progress::loadingWait(kRestartWaitSeconds));
  onAdManager(&AdManager::HidePylonBannerRectangle);
  logLine("Restart: loading \"" + std::string(playScene()) + "\"");
  engine().loadScene(playScene());
}

Routine FinalGameOver::Wait1() {
  co_await seconds(progress::loadingWait(kMainMenuWaitSeconds));
  onAdManager(&AdManager::HidePylonBannerRectangle);
  logLine("mainMenu: loading \"" + std::string(scenes::kMainMenu) + "\" in the background");
  engine().loadSceneAsync(scenes::kMainMenu);
}

Routine FinalGameOver::Wait2() {
  co_await seconds(progress::loadingWait(kNextWaitSeconds));
  onAdManager(&AdManager::HidePylonBannerRectangle);
  logLine("Next: loading \"" + std::string(playScene()) + "\" in the background");
  engine().loadSceneAsync(playScene());
}

const char* FinalGameOver::playScene() const { return fromFreeRoam_ ? scenes::kFreeMode : scenes::kGamePlay; }

// ---------------------------------------------------------------- sounds

void FinalGameOver::playCompleteSound() { playOnOwnSource(*this, levelCompleteClip); }
void FinalGameOver::playCrashSound() { playOnOwnSource(*this, CrashClip); }
void FinalGameOver::playclickSound() { playOnOwnSource(*this, click); }

// ---------------------------------------------------------------- content check

void FinalGameOver::checkContent(std::vector<std::string>& problems) const {
  for (const auto& [name, ref] : {std::pair{"earningTxt", &earningTxt}, std::pair{"timeTxt", &timeTxt}}) {
    if (GameObject* o = ref->get(); o && !o->getComponentInChildren<Label>())
      problems.push_back(std::string(name) + ": " + o->path() + " carries no Label");
  }
  if (GameObject* o = loading.get()) {
    const Panel* panel = o->getComponent<Panel>();
    // A loading panel that lets taps through would let a second Next skip a level.
    if (!panel || !panel->modal) problems.push_back("loading: " + o->path() + " must be a Panel with modal true");
  }
  if (!gameObject().getComponent<AudioSource>()) problems.push_back("its object needs an AudioSource for the clips");
}

}  // namespace rw
