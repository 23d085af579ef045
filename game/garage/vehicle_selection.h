#pragma once
// The garage: one vehicle on show at a time, browsed left and right, with the
// player's coins, a lock and a buy button on vehicles still locked, unlocking
// for coins behind a confirmation, the free-coin offer, and on confirmation
// the chosen vehicle stored and the mode panel shown after the loading wait.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/widgets.h"

namespace rw {

class VehicleSelection : public Component {
 public:
  static constexpr double kLoadingSeconds = 6.0;
  // Vehicles 1 to 6 have unlock flags; any further vehicle is never locked.
  static constexpr int kFlaggedVehicles = 6;

  ClipRef click;
  ClipRef SettingsClick;
  CompRef<Label> totalEarningTxt;
  CompRef<Label> vehiclepricetxt;
  ObjectRef lockedImage;
  int activeObjectIdx = 0;
  ObjectRef leftButton;
  ObjectRef rightButton;
  std::vector<ObjectRef> vehicleList;
  std::vector<ObjectRef> vehicles;
  std::vector<int> vehicleprice;
  int Vehicle2Price = 0;
  int Vehicle3Price = 0;
  int Vehicle4Price = 0;
  int Vehicle5Price = 0;
  int Vehicle6Price = 0;
  ObjectRef unlockDialog;
  ObjectRef insuficientCash;
  ObjectRef rewardsucceded;
  ObjectRef buyBtn;
  ObjectRef selectButton;
  ObjectRef vehcicleselectionPanel;
  ObjectRef vehicleSelectionScript;
  ObjectRef cars;
  ObjectRef mainMenuPanel;
  ObjectRef mainMenuScript;
  ObjectRef modeSelect;
  ObjectRef LevelSelectionScript;
  ObjectRef loading;
  ObjectRef vcam;
  ObjectRef mcam;

  static void reflect(TypeBuilder<VehicleSelection>& t) {
    t.field("click", &VehicleSelection::click, kRequired)
        .field("SettingsClick", &VehicleSelection::SettingsClick, kRequired)
        .field("totalEarningTxt", &VehicleSelection::totalEarningTxt, kRequired)
        .field("vehiclepricetxt", &VehicleSelection::vehiclepricetxt, kRequired)
        .field("lockedImage", &VehicleSelection::lockedImage, kRequired)
        .field("activeObjectIdx", &VehicleSelection::activeObjectIdx)
        .field("leftButton", &VehicleSelection::leftButton, kRequired)
        .field("rightButton", &VehicleSelection::rightButton, kRequired)
        .field("vehicleList", &VehicleSelection::vehicleList, kRequired)
        .field("vehicles", &VehicleSelection::vehicles)
        .field("vehicleprice", &VehicleSelection::vehicleprice)
        .field("Vehicle2Price", &VehicleSelection::Vehicle2Price)
        .field("Vehicle3Price", &VehicleSelection::Vehicle3Price)
        .field("Vehicle4Price", &VehicleSelection::Vehicle4Price)
        .field("Vehicle5Price", &VehicleSelection::Vehicle5Price)
        .field("Vehicle6Price", &VehicleSelection::Vehicle6Price)
        .field("unlockDialog", &VehicleSelection::unlockDialog, kRequired)
        .field("insuficientCash", &VehicleSelection::insuficientCash, kRequired)
        .field("rewardsucceded", &VehicleSelection::rewardsucceded, kRequired)
        .field("buyBtn", &VehicleSelection::buyBtn, kRequired)
        .field("selectButton", &VehicleSelection::selectButton, kRequired)
        .field("vehcicleselectionPanel", &VehicleSelection::vehcicleselectionPanel, kRequired)
        .field("vehicleSelectionScript", &VehicleSelection::vehicleSelectionScript, kRequired)
        .field("cars", &VehicleSelection::cars, kRequired)
        .field("mainMenuPanel", &VehicleSelection::mainMenuPanel, kRequired)
        .field("mainMenuScript", &VehicleSelection::mainMenuScript, kRequired)
        .field("modeSelect", &VehicleSelection::modeSelect, kRequired)
        .field("LevelSelectionScript", &VehicleSelection::LevelSelectionScript, kRequired)
        .field("loading", &VehicleSelection::loading, kRequired)
        .field("vcam", &VehicleSelection::vcam, kRequired)
        .field("mcam", &VehicleSelection::mcam, kRequired)
        .op("LeftFun", &VehicleSelection::LeftFun)
        .op("RightFun", &VehicleSelection::RightFun)
        .op("NextBtnFun", &VehicleSelection::NextBtnFun)
        .op("UnlockYesFun", &VehicleSelection::UnlockYesFun)
        .op("UnlockNoBtn", &VehicleSelection::UnlockNoBtn)
        .op("CashOKBtnFun", &VehicleSelection::CashOKBtnFun)
        .op("freecoin", &VehicleSelection::freecoin)
        .op("Givereward", &VehicleSelection::Givereward)
        .op("rewardBtnFun", &VehicleSelection::rewardBtnFun)
        .op("showAd", &VehicleSelection::showAd)
        .op("BackButtonFun", &VehicleSelection::BackButtonFun);
  }

  // Creation: lifts the audio pause and shows the vehicle models.
  void awake() override;
  // Every entry: the vehicle on show, the coins, and vehicle 1 always unlocked.
  void onEnable() override;
  // Coins, browse buttons and lock display, from the store every frame.
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void LeftFun();
  void RightFun();
  void NextBtnFun();
  void UnlockYesFun();
  void UnlockNoBtn();
  void CashOKBtnFun();
  void freecoin();
  void Givereward();
  void rewardBtnFun();
  void showAd();
  void BackButtonFun();

 private:
  void setLeftRightButtons(int number, int min, int max);
  void setLocks();
  void showDialogs();
  void unlockFunction();
  void deactivateAll(const std::vector<ObjectRef>& list);
  void activateEntry(int index);
  void showCoins();
  // The coins vehicle index `index` costs (vehicles 2 to 6); 0 for any other.
  int charge(int index) const;
  void playClickSound();
  void SettingsClickSound();
  Routine waitforNext11();

  bool isLocked = false;
};

}  // namespace rw
