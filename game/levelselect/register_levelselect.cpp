/*
 * Registers the level-select components under names equal to their class names, ready for the
 * registry to use.
 */
#include "game/levelselect/register_levelselect.h"

#include "game/levelselect/level_selection.h"
#include "game/levelselect/lock_dialog_close.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerLevelSelectComponents(Registry& r) {
  r.add<Levelselection>("Levelselection");
  r.add<LockDialogClose>("LockDialogClose");
}

}  // namespace rw
