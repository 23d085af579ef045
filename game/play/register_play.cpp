/*
 * Adds the component types of the play scene to the registry, each under a string name. The same
 * names serve for lookups at run time, so a type and its string have to stay paired.
 */
#include "game/play/register_play.h"

#include "game/play/ballonmovement.h"
#include "game/play/checkp.h"
#include "game/play/countdown_cue.h"
#include "game/play/follow_target.h"
#include "game/play/free_mode_game_manager.h"
#include "game/play/get_points.h"
#include "game/play/hud_camera_script.h"
#include "game/play/items.h"
#include "game/play/level_look.h"
#include "game/play/speed_readout.h"
#include "game/play/look_at_check_point.h"
#include "game/play/next_position.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerPlayComponents(Registry& r) {
  // The table in run_pause.cpp looks this component up by the same string; renaming it only here
  // would leave a run unpaused when the window loses the focus.
  r.add<HudCameraScript>("HudCameraScript");
  r.add<LookAtCheckPoint>("LookAtCheckPoint");
  r.add<FollowTarget>("FollowTarget");
  r.add<SpeedReadout>("SpeedReadout");
  r.add<NextPosition>("NextPosition");
  r.add<checkp>("checkp");
  r.add<ballonmovement>("ballonmovement");
  r.add<GetPoints>("GetPoints");
  r.add<items>("items");
  r.add<CountdownCue>("CountdownCue");
  r.add<FreeModeGameManager>("FreeModeGameManager");
  r.add<LevelLook>("LevelLook");
}

}  // namespace rw
