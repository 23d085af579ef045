/*
 * Ties a text name to each component type of the scene layer by adding it to the caller's
 * registry, with every name spelled the same as its class.
 */
#include "platform/scene/register_scene.h"

#include "platform/scene/light.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/particle_stream.h"
#include "platform/scene/scene_look.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/skid_marks.h"

namespace rw {

void registerSceneComponents(Registry& r) {
  r.add<MeshRenderer>("MeshRenderer");
  r.add<MeshFilter>("MeshFilter");
  r.add<Camera>("Camera");
  r.add<ParticleBurst>("ParticleBurst");
  r.add<ParticleStream>("ParticleStream");
  r.add<SkidMarks>("SkidMarks");
  r.add<SceneLook>("SceneLook");
  r.add<Light>("Light");
}

}  // namespace rw
