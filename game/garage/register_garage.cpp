/*
 * Ties each garage component type to a name string in the registry passed in; the strings repeat
 * the class names exactly, lower case ones included.
 */
#include "game/garage/register_garage.h"

#include "game/garage/lerp_camera.h"
#include "game/garage/mouse_orbit_script.h"
#include "game/garage/rotate_camera.h"
#include "game/garage/scroll_rect_snap.h"
#include "game/garage/vehicle_selection.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerGarageComponents(Registry& r) {
  r.add<VehicleSelection>("VehicleSelection");
  r.add<ScrollRectSnap>("ScrollRectSnap");
  r.add<MouseOrbitScript>("MouseOrbitScript");
  r.add<rotatecamera>("rotatecamera");
  r.add<lerpcamera>("lerpcamera");
}

}  // namespace rw
