#pragma once
// The main menu, first panel of "Main Menu". Play leads to the garage after
// the loading wait; every third visit asks for a rating until the player has
// rated; the back key offers to leave the game; the other buttons open the
// game's store page, the maker's catalogue and two other titles; two more
// open the games service's leaderboard and achievements.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace rw {

class MainMenu : public Component {
 public:
  static constexpr double kLoadingSeconds = 6.0;
  // The rate dialog shows on every visit whose count is a multiple of this.
  static constexpr int kRateDialogEvery = 3;

  ObjectRef mcam;
  ObjectRef vcam;
  ObjectRef Loading;
  ObjectRef VehicleSelction;
  ObjectRef MainMenupanel;
  ObjectRef vehicleselectionscript;
  ObjectRef mainmenuscript;
  ObjectRef cars;
  ClipRef click;
  ObjectRef exitdialoge;
  ObjectRef RateUsDialog;
  // Store links: the game's own page, the maker's catalogue, two other titles.
  std::string storePageLink;
  std::string catalogPageLink;
  std::string crossPromoLink1;
  std::string crossPromoLink2;

  static void reflect(TypeBuilder<MainMenu>& t) {
    t.field("mcam", &MainMenu::mcam, kRequired)
        .field("vcam", &MainMenu::vcam, kRequired)
        .field("Loading", &MainMenu::Loading, kRequired)
        .field("VehicleSelction", &MainMenu::VehicleSelction, kRequired)
        .field("MainMenupanel", &MainMenu::MainMenupanel, kRequired)
        .field("vehicleselectionscript", &MainMenu::vehicleselectionscript, kRequired)
        .field("mainmenuscript", &MainMenu::mainmenuscript, kRequired)
        .field("cars", &MainMenu::cars, kRequired)
        .field("click", &MainMenu::click, kRequired)
        .field("exitdialoge", &MainMenu::exitdialoge, kRequired)
        .field("RateUsDialog", &MainMenu::RateUsDialog, kRequired)
        .field("storePageLink", &MainMenu::storePageLink, Required{"every store link is part of the content"})
        .field("catalogPageLink", &MainMenu::catalogPageLink, Required{"every store link is part of the content"})
        .field("crossPromoLink1", &MainMenu::crossPromoLink1, Required{"every store link is part of the content"})
        .field("crossPromoLink2", &MainMenu::crossPromoLink2, Required{"every store link is part of the content"})
        .op("Play", &MainMenu::Play)
        .op("ShowRateDialog", &MainMenu::ShowRateDialog)
        .op("RateUsButton", &MainMenu::RateUsButton)
        .op("laterDialogButton", &MainMenu::laterDialogButton)
        .op("RateUsLink", &MainMenu::RateUsLink)
        .op("Ad1", &MainMenu::Ad1)
        .op("Ad2", &MainMenu::Ad2)
        .op("MoreAppsButton", &MainMenu::MoreAppsButton)
        .op("ExitDialogYesButton", &MainMenu::ExitDialogYesButton)
        .op("ExitDialogNoButton", &MainMenu::ExitDialogNoButton)
        .op("ShowLeaderBoard", &MainMenu::ShowLeaderBoard)
        .op("ShowAchievement", &MainMenu::ShowAchievement);
  }

  // Creation: the screen stays on while the game runs.
  void awake() override;
  // Every visit: lifts the audio pause, counts the visit, offers the rate dialog.
  void onEnable() override;
  // The back key opens the exit dialog.
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void Play();
  void ShowRateDialog();
  void RateUsButton();
  void laterDialogButton();
  void RateUsLink();
  void Ad1();
  void Ad2();
  void MoreAppsButton();
  void ExitDialogYesButton();
  void ExitDialogNoButton();
  // The games service's own screens, through the one OrvelManager; without a click sound.
  void ShowLeaderBoard();
  void ShowAchievement();

 private:
  Routine Wait();
  void playClickSound();
  void openLink(const std::string& link, const char* setting);
};

}  // namespace rw
