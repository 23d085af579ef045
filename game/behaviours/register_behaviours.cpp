/*
 * Adds the behaviour component types to a registry, pairing each type with a text name that is the
 * same as its class name. A behaviour needs both its header above and a line in this function to
 * be added here.
 */
#include "game/behaviours/register_behaviours.h"

#include "game/behaviours/alpha_button_click_mask.h"
#include "game/behaviours/distance_camera_culling.h"
#include "game/behaviours/driver_eye_camera.h"
#include "game/behaviours/event_system_checker.h"
#include "game/behaviours/light_animation.h"
#include "game/behaviours/mesh_damage.h"
#include "game/behaviours/multires.h"
#include "game/behaviours/multiresolution_object.h"
#include "game/behaviours/rotate_around.h"
#include "game/behaviours/rotator.h"
#include "game/behaviours/smooth_follow_arrow.h"
#include "game/behaviours/smooth_follow_tandem.h"
#include "game/behaviours/smooth_follow_tandem_vehicles.h"
#include "game/behaviours/way_points_tandem.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerBehaviourComponents(Registry& r) {
  // ChaseCamera is not added itself; it is the shared base, and its settings reach a follow
  // camera's fields through reflectShared.
  r.add<SmoothFollowTandem>("SmoothFollowTandem");
  r.add<SmoothFollowArrow>("SmoothFollowArrow");
  r.add<SmoothFollowTandemVehicles>("SmoothFollowTandemVehicles");
  r.add<DistanceCameraCulling>("DistanceCameraCulling");
  // Multires and EventSystemChecker are added like the rest, though neither declares fields of its
  // own.
  r.add<Multires>("Multires");
  r.add<MultiresolutionObject>("MultiresolutionObject");
  r.add<Rotator>("Rotator");
  r.add<RotateAround>("RotateAround");
  r.add<LightAnimation>("LightAnimation");
  r.add<AlphaButtonClickMask>("AlphaButtonClickMask");
  r.add<EventSystemChecker>("EventSystemChecker");
  r.add<DriverEyeCamera>("DriverEyeCamera");
  r.add<MeshDamage>("MeshDamage");
  r.add<WayPointsTandem>("WayPointsTandem");
}

}  // namespace rw
