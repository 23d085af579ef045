#pragma once
// The mode panel and the level grids, the last step before play: career
// levels, jump levels and the timer-less drive. A chosen, unlocked level is
// stored and "GamePlay" loads behind the loading panel after the wait; a
// locked one shows the lock dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/widgets.h"

namespace rw {

class Levelselection : public Component {
 public:
  static constexpr double kLoadingSeconds = 6.0;

  ClipRef click;
  ClipRef lvlclick;
  std::vector<CompRef<Button>> levelButton;
  std::vector<CompRef<Button>> jumplevelButton;
  ObjectRef loading;
  int levelNum = 1;
  int jlevelNum = 1;
  ObjectRef lockDialog;
  ObjectRef levelSelectionPanel;
  ObjectRef modeSelect;
  ObjectRef jumplevelSelectionPanel;
  ObjectRef VSSScript;
  ObjectRef VSPanel;
  ObjectRef vcam;
  ObjectRef vcars;
  ObjectRef levelSelectionScript;
  ObjectRef PreviousLevels;
  ObjectRef NextLevels;
  std::vector<ObjectRef> buttons;
  // Store links of the two cross-promotion buttons.
  std::string crossPromoLink2;
  std::string crossPromoLink3;

  static void reflect(TypeBuilder<Levelselection>& t) {
    t.field("click", &Levelselection::click, kRequired)
        .field("lvlclick", &Levelselection::lvlclick, kRequired)
        .field("levelButton", &Levelselection::levelButton, kRequired)
        .field("jumplevelButton", &Levelselection::jumplevelButton, kRequired)
        .field("loading", &Levelselection::loading, kRequired)
        .field("levelNum", &Levelselection::levelNum)
        .field("jlevelNum", &Levelselection::jlevelNum)
        .field("lockDialog", &Levelselection::lockDialog, kRequired)
        .field("levelSelectionPanel", &Levelselection::levelSelectionPanel, kRequired)
        .field("modeSelect", &Levelselection::modeSelect, kRequired)
        .field("jumplevelSelectionPanel", &Levelselection::jumplevelSelectionPanel, kRequired)
        .field("VSSScript", &Levelselection::VSSScript, kRequired)
        .field("VSPanel", &Levelselection::VSPanel, kRequired)
        .field("vcam", &Levelselection::vcam, kRequired)
        .field("vcars", &Levelselection::vcars, kRequired)
        .field("levelSelectionScript", &Levelselection::levelSelectionScript, kRequired)
        .field("PreviousLevels", &Levelselection::PreviousLevels, kRequired)
        .field("NextLevels", &Levelselection::NextLevels, kRequired)
        .field("buttons", &Levelselection::buttons, kRequired)
        .field("crossPromoLink2", &Levelselection::crossPromoLink2, Required{"every store link is part of the content"})
        .field("crossPromoLink3", &Levelselection::crossPromoLink3, Required{"every store link is part of the content"})
        .field("unlockLevelNum", &Levelselection::unlockLevelNum)
        .field("junlockLevelNum", &Levelselection::junlockLevelNum)
        .op("levelSelect", &Levelselection::levelSelect)
        .op("jumplevel", &Levelselection::jumplevel)
        .op("freemode", &Levelselection::freemode)
        .op("freeRoam", &Levelselection::freeRoam)
        .op("LoadLevel", &Levelselection::LoadLevel)
        .op("jLoadLevel", &Levelselection::jLoadLevel)
        .op("selectlevel", &Levelselection::selectlevel)
        .op("jumpselectlevel", &Levelselection::jumpselectlevel)
        .op("nextButtonFunction", &Levelselection::nextButtonFunction)
        .op("jumpnextButtonFunction", &Levelselection::jumpnextButtonFunction)
        .op("Next", &Levelselection::Next)
        .op("Previous", &Levelselection::Previous)
        .op("unlocklevelbutton", &Levelselection::unlocklevelbutton)
        .op("OkButtonClick", &Levelselection::OkButtonClick)
        .op("no", &Levelselection::no)
        .op("Backtomode", &Levelselection::Backtomode)
        .op("BackButton", &Levelselection::BackButton)
        .op("bannerModead", &Levelselection::bannerModead)
        .op("banneradLevel", &Levelselection::banneradLevel);
  }

  // Creation: the mode panel shows, the career grid and the loading panel do not.
  void awake() override;
  // Every entry: no mode chosen yet, the unlock counts read and the grids' locks lifted.
  void onEnable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void levelSelect();
  void jumplevel();
  void freemode();
  // The free-roam card: "FreeMode" loads behind the loading panel after the
  // same wait as the other modes. Free roam keeps no mode number and shows no advert.
  void freeRoam();
  void LoadLevel(std::string_view levelName);
  void jLoadLevel(std::string_view levelName);
  void selectlevel();
  void jumpselectlevel();
  void nextButtonFunction();
  void jumpnextButtonFunction();
  void Next();
  void Previous();
  void unlocklevelbutton();
  void OkButtonClick();
  void no();
  void Backtomode();
  void BackButton();
  void bannerModead();
  void banneradLevel();

  // A level button's text argument as a level number: a decimal integer,
  // surrounding spaces allowed; nothing for any other text.
  static std::optional<int> parseLevelNumber(std::string_view text);

 private:
  void unlockLevels(int num);
  void jumpunlockLevels(int num);
  void playClickSound();
  void playlvlclickSound();
  void startLevelIfUnlocked(int unlocked, int level, int advertSequence);
  void openLink(const std::string& link, const char* setting);
  Routine Wait();
  Routine free();
  Routine freeRoamWait();

  int unlockLevelNum = 0;
  int junlockLevelNum = 0;
};

}  // namespace rw
