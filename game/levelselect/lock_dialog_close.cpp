#include "game/levelselect/lock_dialog_close.h"

#include "game/flow/menu_content.h"
#include "platform/engine/game_object.h"

namespace rw {

void LockDialogClose::showFittingClose() {
  GameObject* grid = jumpGrid.get();
  const bool overJumpGrid = grid && grid->activeInHierarchy();
  if (GameObject* close = careerClose.get(); close && close->activeSelf() == overJumpGrid) close->setActive(!overJumpGrid);
  if (GameObject* close = jumpClose.get(); close && close->activeSelf() != overJumpGrid) close->setActive(overJumpGrid);
}

void LockDialogClose::checkContent(std::vector<std::string>& problems) const {
  menu::requireObject(problems, jumpGrid, "jumpGrid");
  menu::requireObject(problems, careerClose, "careerClose");
  menu::requireObject(problems, jumpClose, "jumpClose");
}

}  // namespace rw
