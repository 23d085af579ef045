#include "platform/scene/register_scene.h"

#include "platform/scene/scene_look.h"
#include "platform/scene/scene_view.h"

namespace rw {

void registerSceneComponents(Registry& r) {
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
  r.add<ParticleBurst>("ParticleBurst");
  r.add<SceneLook>("SceneLook");
}

}  // namespace rw
