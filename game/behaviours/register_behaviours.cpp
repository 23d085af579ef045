#include "game/behaviours/register_behaviours.h"

#include "game/behaviours/mesh_damage.h"
#include "game/behaviours/smooth_follow_arrow.h"
#include "game/behaviours/smooth_follow_tandem.h"
#include "game/behaviours/smooth_follow_tandem_vehicles.h"
#include "game/behaviours/way_points_tandem.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerBehaviourComponents(Registry& r) {
  r.add<SmoothFollowTandem>("SmoothFollowTandem");
  r.add<SmoothFollowArrow>("SmoothFollowArrow");
  r.add<SmoothFollowTandemVehicles>("SmoothFollowTandemVehicles");
  r.add<MeshDamage>("MeshDamage");
  r.add<WayPointsTandem>("WayPointsTandem");
}

}  // namespace rw
