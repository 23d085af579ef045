/*
 * Drives the garage screen: awake and onEnable set up the display, and update redraws coins,
 * arrows and locks from the store each frame. The isLocked flag that setLocks computes there
 * decides whether NextBtnFun opens a dialog or starts waitforNext11, which stores the choice and
 * moves on to mode selection. A purchase runs from showDialogs through UnlockYesFun to
 * unlockFunction. List indices count from 0, while unlock flags and the stored vehicle number
 * count from 1.
 */
#include "game/garage/vehicle_selection.h"

#include "game/ads/ad_manager.h"
#include "game/flow/menu_content.h"
#include "game/progress/keys.h"
#include "game/progress/waits.h"
#include "game/shared/scene_access.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw {

namespace {

// Gives null for a negative or too large index, so callers skip a step instead of reading outside
// the list. The pointer refers into the list itself and must not be kept across a resize.
const ObjectRef* entry(const std::vector<ObjectRef>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

int storedCoins() { return progress::get(progress::kTotalEarning); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void VehicleSelection::awake() {
  audioSystem().setPaused(false);
  onAdManager(&AdManager::ShowBanner);
  setActive(cars, true);
}

void VehicleSelection::onEnable() {
  // NextBtnFun hides the model on show when leaving, so a return to the garage has to switch it on
  // again.
  if (const ObjectRef* shown = entry(vehicleList, activeObjectIdx)) setActive(*shown, true);
  else logLine("VehicleSelection: activeObjectIdx " + std::to_string(activeObjectIdx) + " has no vehicle to show");
  showCoins();
  // Provisional: the next update works it out again through setLocks.
  isLocked = false;
  progress::store().setInt(progress::vehicleFlag(1), 1);
}

void VehicleSelection::update() {
  showCoins();
  setLeftRightButtons(activeObjectIdx, 0, static_cast<int>(vehicleList.size()) - 1);
  setLocks();
  // Has to follow setLocks, which has just recomputed isLocked for the vehicle on show.
  setActive(selectButton, !isLocked);
}

void VehicleSelection::showCoins() { setText(totalEarningTxt, std::to_string(storedCoins())); }

// With a single vehicle the last rule wins: left shown, right hidden.
void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
  if (number != min && number != max) {
    setActive(leftButton, true);
    setActive(rightButton, true);
  }
  if (number == min) {
    setActive(leftButton, false);
    setActive(rightButton, true);
  }
  if (number == max) {
    setActive(rightButton, false);
    setActive(leftButton, true);
  }
}

void VehicleSelection::setLocks() {
  setActive(buyBtn, false);
  setActive(lockedImage, false);
  isLocked = false;
  // Index i reads flag i + 1: index 2 is locked while flag 3 is still 0.
  if (activeObjectIdx >= 0 && activeObjectIdx < kFlaggedVehicles &&
      progress::store().getInt(progress::vehicleFlag(activeObjectIdx + 1)) == 0) {
    setActive(buyBtn, true);
    setActive(lockedImage, true);
    isLocked = true;
  }
}

// ---------------------------------------------------------------- browsing

void VehicleSelection::deactivateAll(const std::vector<ObjectRef>& list) {
  for (const ObjectRef& o : list) setActive(o, false);
}

// Shows the entry in both parallel lists and its price. Each list is checked by itself, so a
// shorter one loses only its own part; without a price the label keeps its previous text.
void VehicleSelection::activateEntry(int index) {
  if (const ObjectRef* model = entry(vehicleList, index)) setActive(*model, true);
  if (const ObjectRef* second = entry(vehicles, index)) setActive(*second, true);
  if (index >= 0 && static_cast<size_t>(index) < vehicleprice.size())
    setText(vehiclepricetxt, std::to_string(vehicleprice[static_cast<size_t>(index)]));
  else
    logLine("VehicleSelection: vehicleprice has no entry " + std::to_string(index));
}

void VehicleSelection::RightFun() {
  logLine(std::to_string(activeObjectIdx));
  SettingsClickSound();
  int count = static_cast<int>(vehicleList.size());
  if (count == 0) return;
  // Wraps past the end and recovers from a bad index: with 5 vehicles, 3 goes to 4, 4 to 0 and -1
  // to 0.
  activeObjectIdx = activeObjectIdx + 1 >= count || activeObjectIdx < 0 ? 0 : activeObjectIdx + 1;
  // Hiding every entry first means the previous index need not be remembered.
  deactivateAll(vehicleList);
  deactivateAll(vehicles);
  activateEntry(activeObjectIdx);
}

void VehicleSelection::LeftFun() {
  SettingsClickSound();
  int count = static_cast<int>(vehicleList.size());
  if (count == 0) return;
  // The mirror of RightFun: with 5 vehicles, 2 goes to 1, 0 to 4, and an index past the end also
  // lands on 4.
  activeObjectIdx = activeObjectIdx - 1 < 0 || activeObjectIdx >= count ? count - 1 : activeObjectIdx - 1;
  deactivateAll(vehicleList);
  deactivateAll(vehicles);
  activateEntry(activeObjectIdx);
}

// ---------------------------------------------------------------- confirming and unlocking

void VehicleSelection::NextBtnFun() {
  playClickSound();
  if (isLocked) {
    showDialogs();
    return;
  }
  if (const ObjectRef* shown = entry(vehicleList, activeObjectIdx)) setActive(*shown, false);
  setActive(loading, true);
  startRoutine(waitforNext11());
  // The banner gives way to the rectangle during the loading wait; waitforNext11 hides the
  // rectangle afterwards.
  onAdManager(&AdManager::HideBanner);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

// Settings are named from 1 but indexed from 0, so index 1 costs Vehicle2Price. The 0 for other
// indices does not mean free: callers rule those indices out themselves.
int VehicleSelection::charge(int index) const {
  switch (index) {
    case 1: return Vehicle2Price;
    case 2: return Vehicle3Price;
    case 3: return Vehicle4Price;
    case 4: return Vehicle5Price;
    case 5: return Vehicle6Price;
    default: return 0;
  }
}

// Coins exactly equal to the charge are not enough to be offered the unlock.
void VehicleSelection::showDialogs() {
  int i = activeObjectIdx;
  bool chargeable = i >= 1 && i < kFlaggedVehicles;
  if (chargeable && storedCoins() > charge(i) && progress::store().getInt(progress::vehicleFlag(i + 1)) == 0) {
    setActive(unlockDialog, true);
  } else {
    // Reached for more than a lack of coins: an index without a charge or a vehicle already
    // unlocked ends here too.
    setActive(insuficientCash, true);
  }
}

void VehicleSelection::unlockFunction() {
  int i = activeObjectIdx;
  // Index and coins are read afresh on confirmation, and nothing is written if they do not fit.
  if (i < 1 || i >= kFlaggedVehicles) return;
  int coins = storedCoins();
  if (coins < charge(i)) return;
  // Paid and unlocked together, or neither.
  auto together = progress::store().transaction();
  // The transaction object stays in scope over both writes. At index 2, 1200 coins and a
  // Vehicle3Price of 500 leave 700 coins and set flag 3; the check above keeps the balance from
  // going negative.
  progress::set(progress::kTotalEarning, coins - charge(i));
  progress::store().setInt(progress::vehicleFlag(i + 1), 1);
}

void VehicleSelection::UnlockYesFun() {
  playClickSound();
  unlockFunction();
  showCoins();
  // The dialog closes whether or not the purchase went through; the lock display follows at the
  // next update.
  setActive(unlockDialog, false);
}

void VehicleSelection::UnlockNoBtn() {
  playClickSound();
  setActive(unlockDialog, false);
}

void VehicleSelection::CashOKBtnFun() {
  playClickSound();
  setActive(insuficientCash, false);
}

// ---------------------------------------------------------------- free coins

void VehicleSelection::freecoin() {
  playClickSound();
  // Despite its name, this panel is the offer: Givereward accepts it and starts the adverts,
  // rewardBtnFun closes it without any.
  setActive(rewardsucceded, true);
}

// The coins come from the rewarded advert itself, straight into the store.
void VehicleSelection::Givereward() {
  playClickSound();
  setActive(rewardsucceded, false);
  showAdSequence(AdManager::kRewardedSequence);
}

void VehicleSelection::rewardBtnFun() {
  playClickSound();
  setActive(rewardsucceded, false);
}

void VehicleSelection::showAd() { playClickSound(); }

// ---------------------------------------------------------------- leaving

// Every step runs, in order, even though the first one switches off this
// routine's own object.
Routine VehicleSelection::waitforNext11() {
  co_await seconds(progress::loadingWait(kLoadingSeconds));
  // The index is read after the wait, and stored counting from 1, so index 0 is saved as vehicle
  // 1.
  progress::set(progress::kVehicle, activeObjectIdx + 1);
  // No further co_await follows, so models, cameras and panels change over in one go.
  setActive(vehicleSelectionScript, false);
  setActive(cars, false);
  setActive(vcam, false);
  setActive(mcam, true);
  setActive(LevelSelectionScript, true);
  setActive(vehcicleselectionPanel, false);
  setActive(modeSelect, true);
  onAdManager(&AdManager::HidePylonBannerRectangle);
  setActive(loading, false);
}

void VehicleSelection::BackButtonFun() {
  playClickSound();
  setActive(mainMenuScript, true);
  setActive(vehicleSelectionScript, false);
  setActive(vehcicleselectionPanel, false);
  // Unlike waitforNext11, going back keeps the models on for the main menu and stores no vehicle.
  setActive(cars, true);
  setActive(mainMenuPanel, true);
  setActive(mcam, true);
  setActive(vcam, false);
}

void VehicleSelection::playClickSound() { playOnOwnSource(*this, click); }

void VehicleSelection::SettingsClickSound() { playOnOwnSource(*this, SettingsClick); }

// ---------------------------------------------------------------- content

void VehicleSelection::checkContent(std::vector<std::string>& problems) const {
  if (vehicleList.empty()) problems.push_back("vehicleList is empty: the garage has no vehicle to show");
  // Only too few entries are reported: browsing is bounded by the size of vehicleList, so surplus
  // ones are not reached.
  if (vehicles.size() < vehicleList.size())
    problems.push_back("vehicles holds " + std::to_string(vehicles.size()) + " entries, fewer than the " +
                       std::to_string(vehicleList.size()) + " of vehicleList");
  if (vehicleprice.size() < vehicleList.size())
    problems.push_back("vehicleprice holds " + std::to_string(vehicleprice.size()) + " entries, fewer than the " +
                       std::to_string(vehicleList.size()) + " of vehicleList");
  if (activeObjectIdx < 0 || static_cast<size_t>(activeObjectIdx) >= vehicleList.size())
    problems.push_back("activeObjectIdx " + std::to_string(activeObjectIdx) + " is not an index of vehicleList");
  // The price label and the charge come from two settings; a vehicle must cost what it shows.
  for (int i = 1; i < kFlaggedVehicles && static_cast<size_t>(i) < vehicleprice.size(); ++i) {
    // Index 0 is left out because it has no charge. A vehicleprice[2] of 900 against a
    // Vehicle3Price of 800 is reported.
    if (vehicleprice[static_cast<size_t>(i)] != charge(i))
      problems.push_back("vehicleprice[" + std::to_string(i) + "] shows " +
                         std::to_string(vehicleprice[static_cast<size_t>(i)]) + " but Vehicle" + std::to_string(i + 1) +
                         "Price charges " + std::to_string(charge(i)));
  }
  menu::checkModalPanel(problems, loading, "loading");
}

}  // namespace rw
