/*
 * Turns the engine's loaded scenes into one finished picture. draw() lets the collector fill
 * frame_, then replays its lists on the renderer between beginFrame() and endScene(), where the
 * actual rendering happens. frame_ is kept between calls, so lastFrame() can still be read
 * afterwards.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>

#include "platform/render/gl.h"
#include "platform/scene/scene_meshes.h"

namespace rw::render {

namespace {
constexpr float kBackdrop[3] = {0.06f, 0.09f, 0.14f};
}

SceneRenderer::SceneRenderer(SceneMeshes& meshes) : renderer_(meshes.library()), collector_(meshes) {
  // The renderer keeps this pointer, so the SceneMeshes passed in must outlive this object.
  renderer_.setSurfaceTextures(&meshes.textures());
  collector_.setStaticBatching(true);
}

bool SceneRenderer::init(std::string* error) { return renderer_.init(error); }

void SceneRenderer::draw(const Engine& engine, glm::ivec2 viewport) {
  // A 0 by 0 viewport becomes 1 by 1, which keeps the aspect ratio below from dividing by zero.
  viewport = glm::max(viewport, glm::ivec2(1));
  collector_.collect(engine, float(viewport.x) / float(viewport.y), frame_);
  if (!frame_.hasCamera) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    // glClear() obeys the scissor box, so one left enabled would limit the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBackdrop[0], kBackdrop[1], kBackdrop[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  renderer_.beginFrame(viewport, frame_.camera, frame_.environment);
  if (frame_.sky) renderer_.drawSky();
  if (frame_.ground) renderer_.drawGround(*frame_.ground);
  for (const MeshDrawItem& item : frame_.meshes) renderer_.drawMesh(item.mesh, item.model, item.material);
  for (const MeshDrawItem& item : frame_.sunCasters) renderer_.castSunShadow(item.mesh, item.model);
  for (const ShadowItem& shadow : frame_.shadows)
    renderer_.drawBlobShadow(shadow.position, shadow.yaw, shadow.size, shadow.opacity, shadow.groundNormal);
  for (const ParticleBatchItem& batch : frame_.particles) renderer_.drawParticles(batch.particles, batch.style);
  renderer_.endScene();
}

}  // namespace rw::render
