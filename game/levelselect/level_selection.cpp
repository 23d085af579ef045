/*
 * Runs the mode and level selection screen and starts the chosen game scene. onEnable resets the
 * mode and caches both unlocked limits; a mode button then stores its mode, and a grid button or
 * select call stores a level. startLevelIfUnlocked compares that level with the cached limit, and
 * either opens the lock dialog or raises the loading panel and starts a routine that loads the
 * scene after a wait. Jump levels are numbered from 1 + kJumpLevelOffset, so their limit must
 * carry the same offset before it is compared.
 */
#include "game/levelselect/level_selection.h"

#include <charconv>
#include <limits>

#include "game/ads/ad_manager.h"
#include "game/flow/menu_content.h"
#include "game/progress/keys.h"
#include "game/progress/waits.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"

namespace rw {

namespace {

// Lifts the lock overlay (a grid button's first child) of the first `count` buttons.
void hideOverlays(const std::vector<CompRef<Button>>& grid, int count) {
  // A count larger than the grid stops at the grid's end. Overlays are only hidden here, so a
  // lower count later does not bring any back.
  for (int i = 0; i < count && static_cast<size_t>(i) < grid.size(); ++i) {
    Button* button = grid[static_cast<size_t>(i)].get();
    // An unset button still uses up its place: a count of 3 with entry 1 unset lifts the overlays
    // of entries 0 and 2.
    if (!button) continue;
    if (GameObject* overlay = button->gameObject().child(0)) overlay->setActive(false);
  }
}

// Adds the jump offset but stops at the largest int, since signed overflow is undefined. The test
// subtracts from the top because count plus offset could itself overflow.
int plusFive(int count) {
  constexpr int kTop = std::numeric_limits<int>::max();
  return count > kTop - progress::kJumpLevelOffset ? kTop : count + progress::kJumpLevelOffset;
}

}  // namespace

// Takes a whole number and nothing else: " 12 " gives 12 and "+7" gives 7, while blank text, "3a",
// "1.5" and a value too large for int give no result. Negative numbers do parse.
std::optional<int> Levelselection::parseLevelNumber(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success for "3a";
  // comparing the end pointer is what rejects trailing text.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// ---------------------------------------------------------------- lifecycle

void Levelselection::awake() {
  onAdManager(&AdManager::ShowBanner);
  setActive(levelSelectionPanel, false);
  setActive(modeSelect, true);
  setActive(loading, false);
}

void Levelselection::onEnable() {
  progress::set(progress::kModeSelect, progress::kModeNone);
  // A stored 0 is raised to 1, so the first level is open from the start; the jump limit below is
  // treated alike.
  if (progress::get(progress::kUnlockedLevel) == 0) progress::set(progress::kUnlockedLevel, 1);
  unlockLevelNum = progress::get(progress::kUnlockedLevel);
  if (progress::get(progress::kJumpUnlockedLevel) == 0) progress::set(progress::kJumpUnlockedLevel, 1);
  junlockLevelNum = progress::get(progress::kJumpUnlockedLevel);
  // The levels selectlevel and jumpselectlevel use until a grid button picks another.
  levelNum = 1;
  jlevelNum = 1 + progress::kJumpLevelOffset;
  unlockLevels(unlockLevelNum);
  jumpunlockLevels(junlockLevelNum);
  // Must come after jumpunlockLevels, which needs the plain number of buttons. A stored 3 lifts
  // three overlays, and only then becomes 3 + kJumpLevelOffset to match the numbering of
  // jlevelNum.
  junlockLevelNum = plusFive(junlockLevelNum);
}

void Levelselection::unlockLevels(int num) { hideOverlays(levelButton, num); }

void Levelselection::jumpunlockLevels(int num) { hideOverlays(jumplevelButton, num); }

// ---------------------------------------------------------------- modes

void Levelselection::levelSelect() {
  playClickSound();
  progress::set(progress::kModeSelect, progress::kModeCareer);
  setActive(levelSelectionPanel, true);
}

void Levelselection::jumplevel() {
  playClickSound();
  progress::set(progress::kModeSelect, progress::kModeJump);
  setActive(jumplevelSelectionPanel, true);
  setActive(levelSelectionPanel, false);
  setActive(modeSelect, false);
}

void Levelselection::freemode() {
  playClickSound();
  // Free drive loads the same scene as the career and jump levels, so the stored mode sets it
  // apart.
  progress::set(progress::kModeSelect, progress::kModeFreeDrive);
  setActive(loading, true);
  startRoutine(free());
  showAdSequence(AdManager::kFreeDriveSequence);
  onAdManager(&AdManager::HideBanner);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

// Unlike freemode, this stores no mode and requests no adverts, and its routine loads a different
// scene.
void Levelselection::freeRoam() {
  playClickSound();
  setActive(loading, true);
  startRoutine(freeRoamWait());
}

// ---------------------------------------------------------------- choosing and starting

void Levelselection::LoadLevel(std::string_view levelName) {
  playlvlclickSound();
  std::optional<int> number = parseLevelNumber(levelName);
  // Text that is not a number leaves levelNum and the stored level as they were.
  if (!number) {
    logLine("Levelselection: LoadLevel: \"" + std::string(levelName) + "\" is not a level number");
    return;
  }
  levelNum = *number;
  logLine(std::to_string(levelNum));
  progress::set(progress::kLevel, levelNum);
  // Set both ways, so a valid choice also closes a dialog left open by an earlier one. A locked
  // level still goes on to nextButtonFunction, which repeats the comparison and refuses the start.
  setActive(lockDialog, unlockLevelNum < levelNum);
  nextButtonFunction();
}

void Levelselection::jLoadLevel(std::string_view levelName) {
  playlvlclickSound();
  std::optional<int> number = parseLevelNumber(levelName);
  if (!number) {
    logLine("Levelselection: jLoadLevel: \"" + std::string(levelName) + "\" is not a level number");
    return;
  }
  jlevelNum = *number;
  logLine(std::to_string(jlevelNum));
  progress::set(progress::kJumpLevel, jlevelNum);
  // Both sides include the jump offset, so the grid's arguments must be written in that numbering
  // too: the first jump level is 1 + kJumpLevelOffset.
  if (junlockLevelNum < jlevelNum) {
    setActive(lockDialog, true);
    return;
  }
  setActive(lockDialog, false);
  jumpnextButtonFunction();
}

void Levelselection::selectlevel() {
  // Works on the remembered level: 1 after onEnable, or the last number LoadLevel parsed.
  progress::set(progress::kLevel, levelNum);
  if (unlockLevelNum < levelNum) {
    logLine(std::to_string(levelNum));
    setActive(lockDialog, true);
  } else {
    setActive(lockDialog, false);
  }
  nextButtonFunction();
}

void Levelselection::jumpselectlevel() {
  progress::set(progress::kJumpLevel, jlevelNum);
  if (junlockLevelNum < jlevelNum) {
    logLine(std::to_string(jlevelNum));
    setActive(lockDialog, true);
    return;
  }
  setActive(lockDialog, false);
  jumpnextButtonFunction();
}

void Levelselection::nextButtonFunction() {
  startLevelIfUnlocked(unlockLevelNum, levelNum, AdManager::kCareerLevelSequence);
}

void Levelselection::jumpnextButtonFunction() {
  startLevelIfUnlocked(junlockLevelNum, jlevelNum, AdManager::kJumpLevelSequence);
}

// Career and jump levels start alike: the lock dialog for a level beyond the
// unlocked one, else the loading panel and the wait, with that mode's adverts.
void Levelselection::startLevelIfUnlocked(int unlocked, int level, int advertSequence) {
  playlvlclickSound();
  // The deciding check for career levels, whose callers come here even when the level is locked.
  // The limit itself is playable: with 4 unlocked, level 4 starts and level 5 opens the dialog.
  if (unlocked < level) {
    setActive(lockDialog, true);
    return;
  }
  setActive(loading, true);
  startRoutine(Wait());
  // The banner is swapped for the rectangle while loading; Wait hides the rectangle before it
  // requests the scene.
  onAdManager(&AdManager::HideBanner);
  showAdSequence(advertSequence);
  onAdManager(&AdManager::ShowPylonBannerRectangle);
}

// The loading panel stays up until "GamePlay" replaces this scene.
Routine Levelselection::Wait() {
  co_await seconds(progress::loadingWait(kLoadingSeconds));
  onAdManager(&AdManager::HidePylonBannerRectangle);
  engine().loadSceneAsync(scenes::kGamePlay);
}

Routine Levelselection::free() {
  co_await seconds(progress::loadingWait(kLoadingSeconds));
  // Unlike Wait, this clears the panels, the loading one included, before it requests the scene.
  setActive(levelSelectionPanel, false);
  setActive(modeSelect, false);
  onAdManager(&AdManager::HidePylonBannerRectangle);
  setActive(loading, false);
  engine().loadSceneAsync(scenes::kGamePlay);
}

Routine Levelselection::freeRoamWait() {
  // Waits the plain constant, without the loadingWait adjustment of the other two routines. There
  // is no rectangle to hide, as freeRoam shows none.
  co_await seconds(kLoadingSeconds);
  setActive(levelSelectionPanel, false);
  setActive(modeSelect, false);
  setActive(loading, false);
  engine().loadSceneAsync(scenes::kFreeMode);
}

// ---------------------------------------------------------------- paging, unlocking, dialogs

void Levelselection::Next() {
  setActive(NextLevels, true);
  setActive(PreviousLevels, false);
  // Entry 0 leads to the second page and entry 1 back to the first, so each page offers only the
  // button that leaves it. With fewer than two entries the page still changes but no button does.
  if (buttons.size() > 1) {
    setActive(buttons[0], false);
    setActive(buttons[1], true);
  }
}

void Levelselection::Previous() {
  setActive(PreviousLevels, true);
  setActive(NextLevels, false);
  if (buttons.size() > 1) {
    setActive(buttons[1], false);
    setActive(buttons[0], true);
  }
}

// Free and without an upper bound on the stored value.
void Levelselection::unlocklevelbutton() {
  playClickSound();
  progress::set(progress::kUnlockedLevel,
                menu::raisedByOne(progress::get(progress::kUnlockedLevel), progress::kUnlockedLevel.name));
  // The cached limit is what the start check reads; without this refresh the newly opened level
  // would lose its overlay yet still be refused until the next onEnable.
  unlockLevelNum = progress::get(progress::kUnlockedLevel);
  unlockLevels(unlockLevelNum);
}

void Levelselection::OkButtonClick() {
  playClickSound();
  setActive(lockDialog, false);
}

void Levelselection::no() {
  playClickSound();
  // Unlike OkButtonClick, this also brings the career level panel up.
  setActive(levelSelectionPanel, true);
  setActive(lockDialog, false);
}

void Levelselection::Backtomode() {
  playClickSound();
  setActive(modeSelect, true);
  setActive(levelSelectionPanel, false);
  setActive(jumplevelSelectionPanel, false);
}

void Levelselection::BackButton() {
  playClickSound();
  // Switching an object off does not end the running call, so the steps below still take place
  // even if this component sits on that object.
  setActive(levelSelectionScript, false);
  setActive(levelSelectionPanel, false);
  setActive(modeSelect, false);
  setActive(VSPanel, true);
  setActive(VSSScript, true);
  setActive(vcam, true);
  setActive(vcars, true);
}

void Levelselection::bannerModead() {
  playClickSound();
  openLink(crossPromoLink3, "crossPromoLink3");
}

void Levelselection::banneradLevel() {
  playClickSound();
  openLink(crossPromoLink2, "crossPromoLink2");
}

void Levelselection::playClickSound() { playOnOwnSource(*this, click); }

void Levelselection::playlvlclickSound() { playOnOwnSource(*this, lvlclick); }

void Levelselection::openLink(const std::string& link, const char* setting) {
  // The log names the object's path and the setting, so the empty field can be found in the scene.
  if (link.empty()) {
    logLine("Levelselection: " + gameObject().path() + ": " + setting + " is empty; no page to open");
    return;
  }
  urlOpener().open(link);
}

// ---------------------------------------------------------------- content

namespace {

// Each grid button: its lock overlay as first child, and its level number as
// the text argument of its binding.
void checkGrid(std::vector<std::string>& problems, const std::vector<CompRef<Button>>& grid, const char* name,
               const char* operation) {
  if (grid.empty()) problems.push_back(std::string(name) + " is empty");
  for (size_t i = 0; i < grid.size(); ++i) {
    std::string where = std::string(name) + "[" + std::to_string(i) + "]";
    const Button* button = grid[i].get();
    // Unset entries are passed over, just as hideOverlays passes over them.
    if (!button) continue;
    where += " " + button->gameObject().path();
    // hideOverlays switches off child 0 whatever it is, so a button without children would have no
    // lock to lift.
    if (button->gameObject().childCount() == 0) problems.push_back(where + " has no lock overlay as its first child");
    const UiBinding& binding = button->onClick;
    // Only buttons bound to the grid's own operation are tested. The parser is the one LoadLevel
    // and jLoadLevel use, so an argument that passes here is also accepted on a press.
    if (binding.component == "Levelselection" && binding.operation == operation &&
        !Levelselection::parseLevelNumber(binding.argument))
      problems.push_back(where + ": the argument \"" + binding.argument + "\" of " + operation +
                         " is not a level number");
  }
}

}  // namespace

void Levelselection::checkContent(std::vector<std::string>& problems) const {
  checkGrid(problems, levelButton, "levelButton", "LoadLevel");
  checkGrid(problems, jumplevelButton, "jumplevelButton", "jLoadLevel");
  menu::checkModalPanel(problems, loading, "loading");
  // Next and Previous touch only entries 0 and 1, and skip the swap when there are fewer, hence
  // exactly two.
  if (buttons.size() != 2)
    problems.push_back("buttons holds " + std::to_string(buttons.size()) +
                       " entries; it needs the two paging buttons (to the second page, back to the first)");
}

}  // namespace rw
