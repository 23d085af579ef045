/*
 * Ties the components for look and sound to the names they are registered under, here the same as
 * their types' names, in the registry passed in.
 */
#include "platform/render/register_presentation.h"

#include "platform/audio/countdown_cue.h"
#include "platform/audio/engine_sound.h"
#include "platform/engine/reflection.h"
#include "platform/render/scene_look.h"
#include "platform/scene/mesh_filter.h"
#include "platform/ui/loading_bar.h"

namespace rw {

void registerPresentationComponents(Registry& r) {
  r.add<SceneLook>("SceneLook");
  r.add<MeshFilter>("MeshFilter");
  r.add<LoadingBar>("LoadingBar");
  r.add<EngineSound>("EngineSound");
  r.add<CountdownCue>("CountdownCue");
}

}  // namespace rw
