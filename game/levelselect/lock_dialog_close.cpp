/*
 * Picks which of the dialog's two closes is active from whether the jump grid is visible, counting
 * a missing grid as hidden.
 */
#include "game/levelselect/lock_dialog_close.h"

#include "platform/engine/game_object.h"

namespace rw {

void LockDialogClose::showFittingClose() {
  GameObject* grid = jumpGrid.get();
  const bool overJumpGrid = grid && grid->activeInHierarchy();
  // A close is switched only when its state is wrong, so repeated calls change nothing.
  if (GameObject* close = careerClose.get(); close && close->activeSelf() == overJumpGrid) close->setActive(!overJumpGrid);
  if (GameObject* close = jumpClose.get(); close && close->activeSelf() != overJumpGrid) close->setActive(overJumpGrid);
}

}  // namespace rw
