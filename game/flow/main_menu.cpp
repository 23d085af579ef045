/*
 * Runs the main menu: enabling it counts a visit and may offer the rating dialog, and its buttons
 * switch panels, open links or quit. Play covers the menu with Loading and starts the Wait
 * routine, which later swaps the menu for vehicle selection. The visit count and the rated flag
 * live in the progress store, where the next onEnable reads them.
 */
#include "game/flow/main_menu.h"

#include "game/ads/ad_manager.h"
#include "game/flow/menu_content.h"
#include "game/progress/keys.h"
#include "game/progress/waits.h"
#include "game/services/orvel_manager.h"
#include "game/shared/scene_access.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"

namespace rw {

void MainMenu::awake() { engine().screen().sleepTimeout = Screen::kNeverSleep; }

void MainMenu::onEnable() {
  onAdManager(&AdManager::ShowBanner);
  audioSystem().setPaused(false);
  int visits = progress::get(progress::kShowRateDialog);
  int rated = progress::get(progress::kAlreadyRated);
  if (rated == 1) {
    setActive(RateUsDialog, false);
  } else if (rated == 0 && visits % kRateDialogEvery == 0) {
    // The count is tested before it is raised, so stored values 0, 3 and 6 open the dialog and 1,
    // 2, 4 and 5 do not.
    ShowRateDialog();
  }
  progress::set(progress::kShowRateDialog, menu::raisedByOne(visits, progress::kShowRateDialog.name));
}

void MainMenu::update() {
  if (engine().input().keyHeld("escape")) setActive(exitdialoge, true);
}

void MainMenu::Play() {
  playClickSound();
  // Loading goes up first: as a modal panel it takes further taps, so Play cannot start a second
  // Wait.
  setActive(Loading, true);
  startRoutine(Wait());
  onAdManager(&AdManager::HideBanner);
  showAdSequence(AdManager::kMenuPlaySequence);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

Routine MainMenu::Wait() {
  // This is the only suspension, so the whole swap below runs in one go once the wait ends.
  // Loading comes down last, after the panels beneath it are set.
  co_await seconds(progress::loadingWait(kLoadingSeconds));
  setActive(VehicleSelction, true);
  setActive(vehicleselectionscript, true);
  setActive(cars, true);
  setActive(mcam, false);
  setActive(vcam, true);
  setActive(mainmenuscript, false);
  setActive(MainMenupanel, false);
  onAdManager(&AdManager::HidePylonBannerRectangle);
  setActive(Loading, false);
}

void MainMenu::ShowRateDialog() { setActive(RateUsDialog, true); }

void MainMenu::RateUsButton() {
  // Records the tap, not a finished rating: nothing here learns what the player did on the page.
  progress::set(progress::kAlreadyRated, 1);
  playClickSound();
  openLink(storePageLink, "storePageLink");
  setActive(RateUsDialog, false);
}

void MainMenu::RateUsLink() {
  progress::set(progress::kAlreadyRated, 1);
  playClickSound();
  openLink(storePageLink, "storePageLink");
}

// Leaves the rated flag alone, so the question can return on a later visit.
void MainMenu::laterDialogButton() {
  playClickSound();
  setActive(RateUsDialog, false);
}

void MainMenu::Ad1() {
  playClickSound();
  openLink(crossPromoLink1, "crossPromoLink1");
}

void MainMenu::Ad2() {
  playClickSound();
  openLink(crossPromoLink2, "crossPromoLink2");
}

void MainMenu::MoreAppsButton() {
  playClickSound();
  openLink(catalogPageLink, "catalogPageLink");
}

void MainMenu::ExitDialogYesButton() {
  playClickSound();
  engine().quit(0);
}

void MainMenu::ExitDialogNoButton() {
  playClickSound();
  setActive(exitdialoge, false);
}

void MainMenu::ShowLeaderBoard() {
  if (OrvelManager* manager = OrvelManager::Instance()) manager->ShowLeaderboard();
}

void MainMenu::ShowAchievement() {
  if (OrvelManager* manager = OrvelManager::Instance()) manager->ShowAchievement();
}

void MainMenu::playClickSound() { playOnOwnSource(*this, click); }

void MainMenu::openLink(const std::string& link, const char* setting) {
  if (link.empty()) {
    logLine("MainMenu: " + gameObject().path() + ": " + setting + " is empty; no page to open");
    return;
  }
  urlOpener().open(link);
}

void MainMenu::checkContent(std::vector<std::string>& problems) const {
  menu::checkModalPanel(problems, Loading, "Loading");
}

}  // namespace rw
