/*
 * Registers the eight driving components with the registry it is given, each under a string that
 * matches its class name. The string is separate from the type, so renaming a class in C++ leaves
 * its registered name unchanged.
 */
#include "game/driving/register_driving.h"

#include "game/driving/camera_shake.h"
#include "game/driving/crash_feedback.h"
#include "game/driving/engine_note.h"
#include "game/driving/impact_feedback.h"
#include "game/driving/landing_thump.h"
#include "game/driving/tyre_marks.h"
#include "game/driving/tyre_squeal.h"
#include "game/driving/wheel_dust.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerDrivingComponents(Registry& r) {
  r.add<CameraShake>("CameraShake");
  r.add<TyreSqueal>("TyreSqueal");
  r.add<LandingThump>("LandingThump");
  r.add<WheelDust>("WheelDust");
  r.add<TyreMarks>("TyreMarks");
  r.add<EngineNote>("EngineNote");
  r.add<CrashFeedback>("CrashFeedback");
  r.add<ImpactFeedback>("ImpactFeedback");
}

}  // namespace rw
