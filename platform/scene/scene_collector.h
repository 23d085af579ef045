#pragma once
// Turns the loaded scenes into what one frame draws: the camera (the enabled
// Camera on an active object with the highest depth), every MeshRenderer it
// can see with its look, blob shadows under the shadow casters, the living
// particles of every ParticleBurst, and the scene's light and air. No GL
// here, so it runs and is tested headless; the SceneRenderer hands the result
// to the GL renderer. It reads the engine's lists of live components, never
// a walk of every object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/object_ref.h"
#include "platform/mesh/vertex.h"
#include "platform/scene/camera.h"
#include "platform/scene/draw_styles.h"
#include "platform/scene/environment.h"
#include "platform/scene/particle.h"
#include "platform/scene/surface_heights.h"

namespace rw {
class Engine;
class GameObject;
class ParticleBurst;
class Camera;
}  // namespace rw

namespace rw::render {

class SceneMeshes;
class StaticBatches;

struct MeshDrawItem {
  MeshId mesh = kNoMesh;
  glm::mat4 model{1.0f};
  Material material;
  GameObject* object = nullptr;
};

struct ShadowItem {
  glm::vec3 position{0.0f};
  glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};  // of what it lies on, so it tilts with a slope
  float yaw = 0.0f;
  glm::vec2 size{1.0f};
  float opacity = 0.5f;
};

struct ParticleBatchItem {
  std::vector<Particle> particles;
  ParticleStyle style = ParticleStyle::Soft;
};

struct SceneFrame {
  bool hasCamera = false;
  Camera camera;
  Environment environment;
  bool sky = true;
  std::optional<GroundStyle> ground;
  std::vector<MeshDrawItem> meshes;
  // The members of the batches drawn, each in view: they cast the sun's shadow as they would alone.
  std::vector<MeshDrawItem> sunCasters;
  std::vector<ShadowItem> shadows;
  std::vector<ParticleBatchItem> particles;
  int culled = 0;  // renderers left out: out of view, past a cull distance or the far clip
};

// The camera the window shows, or nullptr when no enabled camera is on an active object.
rw::Camera* activeCamera(const Engine& engine);

class SceneCollector {
 public:
  explicit SceneCollector(SceneMeshes& meshes);
  ~SceneCollector();
  SceneCollector(SceneCollector&&) noexcept;

  // `aspect` is the view's width over its height.
  SceneFrame collect(const Engine& engine, float aspect);
  // The same into `frame`, whose lists keep their storage from frame to frame.
  void collect(const Engine& engine, float aspect, SceneFrame& frame);

  // On: still scenery is merged into few draws (see static_batches.h), whose
  // items in SceneFrame::meshes have no object. Off (as made): every
  // renderer is a draw of its own.
  void setStaticBatching(bool on);
  const StaticBatches* staticBatches() const { return batches_.get(); }

 private:
  struct BurstLaunch {
    ObjectRef owner;
    int plays = 0;
    glm::vec3 origin{0.0f};
    uint32_t seed = 0;
  };
  SceneMeshes& meshes_;
  std::unique_ptr<StaticBatches> batches_;
  std::unordered_map<const ParticleBurst*, BurstLaunch> bursts_;
  SurfaceHeights heights_;  // the supports' own surfaces, filed as blob shadows first ask
};

}  // namespace rw::render
