/*
 * Adds the result screen's two component types to the registry under their string names.
 */
#include "game/play/register_result.h"

#include "game/play/crash_report.h"
#include "game/play/final_game_over.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerResultComponents(Registry& r) {
  r.add<FinalGameOver>("FinalGameOver");
  r.add<CrashReport>("CrashReport");
}

}  // namespace rw
