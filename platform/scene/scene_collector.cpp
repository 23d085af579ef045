#include "platform/scene/scene_collector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <glm/gtc/matrix_access.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/burst_particles.h"
#include "platform/scene/particle_stream.h"
#include "platform/scene/point_lights.h"
#include "platform/scene/scene_look.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"

namespace rw::render {
namespace {

constexpr float kShadowOpacity = 0.55f;
constexpr float kShadowFadeHeight = 8.0f;  // metres above its ground where a blob shadow is gone
constexpr float kRestTolerance = 0.05f;    // how far a caster may sink into what carries it
constexpr float kGroundSink = 0.02f;       // metres the drawn ground lies under its height

struct WorldBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

WorldBox worldBox(const Aabb& local, const glm::mat4& model) {
  WorldBox box{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                           (i & 4) ? local.max.z : local.min.z};
    const glm::vec3 world = glm::vec3(model * glm::vec4(corner, 1.0f));
    box.min = glm::min(box.min, world);
    box.max = glm::max(box.max, world);
  }
  return box;
}

// The six planes of a view-projection, as (normal, distance) with the inside positive.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& viewProj) {
  const glm::vec4 r0 = glm::row(viewProj, 0), r1 = glm::row(viewProj, 1), r2 = glm::row(viewProj, 2),
                  r3 = glm::row(viewProj, 3);
  std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-8f);
  return planes;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, glm::vec3 center, float radius) {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

bool isInSubtree(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

// The renderers a blob shadow may fall on, found by where they lie on the
// ground plan: a grid of square cells, each holding the boxes that reach into
// it; boxes too wide for the grid are kept aside and tried for every caster.
// A shadow takes the highest box under its caster, so which extra boxes are
// tried changes nothing.
class SupportGrid {
 public:
  static constexpr float kCell = 8.0f;
  static constexpr int kMaxCellsPerBox = 64;

  void add(GameObject* object, const WorldBox& box) {
    const int x0 = cellOf(box.min.x), x1 = cellOf(box.max.x), z0 = cellOf(box.min.z), z1 = cellOf(box.max.z);
    const size_t index = supports_.size();
    supports_.push_back({object, box});
    if (!std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.z) ||
        !std::isfinite(box.max.z) || int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > kMaxCellsPerBox) {
      wide_.push_back(index);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells_[key(x, z)].push_back(index);
  }

  // Calls `visit` with every box whose cell holds the point (x, z), and the wide ones.
  template <class Visit>
  void near(float x, float z, Visit visit) const {
    for (size_t i : wide_) visit(supports_[i].first, supports_[i].second);
    if (!std::isfinite(x) || !std::isfinite(z)) {
      for (const auto& [object, box] : supports_) visit(object, box);
      return;
    }
    auto it = cells_.find(key(cellOf(x), cellOf(z)));
    if (it == cells_.end()) return;
    for (size_t i : it->second) visit(supports_[i].first, supports_[i].second);
  }

 private:
  static int cellOf(float v) {
    const float c = std::floor(v / kCell);
    return c < -1e9f ? -1000000000 : c > 1e9f ? 1000000000 : int(c);
  }
  static uint64_t key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

  std::vector<std::pair<GameObject*, WorldBox>> supports_;
  std::vector<size_t> wide_;
  std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

uint32_t burstSeed(const GameObject& object, int plays) {
  const ObjectRef ref = object.ref();
  return ref.index * 0x9E3779B1U ^ ref.generation * 0x85EBCA77U ^ uint32_t(plays) * 0xC2B2AE3DU;
}

Environment environmentOf(const SceneLook* look, const rw::Camera& camera) {
  Environment env;
  if (look) {
    if (glm::length(look->sunDirection) > 1e-4f) env.sunDirection = glm::normalize(look->sunDirection);
    env.sunColor = look->sunColor;
    env.ambient = look->ambient;
    env.fogColor = look->fogColor;
    env.fogStart = look->fogStart;
    env.fogEnd = look->fogEnd;
    env.skyTop = look->skyTop;
    env.skyHorizon = look->skyHorizon;
    env.cloudCover = look->cloudCover;
    env.night = look->night;
  }
  // Far things melt into the fog before the far clip cuts them off.
  const float far = std::max(camera.farClip, camera.nearClip * 2.0f);
  env.fogEnd = std::clamp(env.fogEnd, 1.0f, far * 0.95f);
  env.fogStart = std::clamp(env.fogStart, 0.0f, env.fogEnd * 0.5f);
  return env;
}

const SceneLook* findLook(const Engine& engine) {
  const SceneLook* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (found) return;
    if (auto* look = o.getComponent<SceneLook>(); look && look->isActiveAndEnabled()) found = look;
  });
  return found;
}

}  // namespace

rw::Camera* activeCamera(const Engine& engine) {
  rw::Camera* best = nullptr;
  engine.forEachObject([&](GameObject& o) {
    for (const auto& c : o.components()) {
      auto* camera = dynamic_cast<rw::Camera*>(c.get());
      if (!camera || !camera->isActiveAndEnabled()) continue;
      if (!best || camera->depth > best->depth) best = camera;
    }
  });
  return best;
}

SceneFrame SceneCollector::collect(const Engine& engine, float aspect) {
  SceneFrame frame;
  rw::Camera* camera = activeCamera(engine);
  const SceneLook* look = findLook(engine);
  frame.sky = look ? look->sky : true;
  if (!camera) return frame;

  frame.hasCamera = true;
  const Transform& eye = camera->gameObject().transform();
  frame.camera.position = eye.position();
  frame.camera.rotation = eye.rotation();
  frame.camera.fovYDegrees = camera->fieldOfView;
  frame.camera.nearPlane = camera->nearClip;
  frame.camera.farPlane = camera->farClip;
  frame.environment = environmentOf(look, *camera);
  gatherPointLights(engine, frame.camera.position, frame.environment);
  if (!frame.sky) frame.environment.skyTop = frame.environment.skyHorizon = frame.environment.fogColor;
  if (!look || look->ground) {
    GroundStyle ground;
    if (look) {
      ground.height = look->groundHeight;
      ground.grass = look->grass;
      ground.grassDry = look->grassDry;
      ground.dirt = look->dirt;
      ground.dirtAmount = look->dirtAmount;
      ground.texture = meshes_.textures().id(look->groundTexture, look->gameObject());
      ground.textureScale = look->groundTextureScale;
    }
    // A hair under its height, so content surfaces laid at that height show over the grass.
    ground.height -= kGroundSink;
    frame.ground = ground;
  }

  const glm::mat4 viewProj = projectionMatrix(frame.camera, aspect) * viewMatrix(frame.camera);
  const auto planes = frustumPlanes(viewProj);
  const float farClip = std::max(camera->farClip, camera->nearClip * 2.0f);

  struct Caster {
    GameObject* object;
    WorldBox box;
    float yaw;
    glm::vec2 size;
  };
  std::vector<Caster> casters;
  SupportGrid supports;

  engine.forEachObject([&](GameObject& o) {
    auto* renderer = o.getComponent<MeshRenderer>();
    if (!renderer || !renderer->isActiveAndEnabled()) return;
    const MeshId mesh = meshes_.meshOf(*renderer);
    if (mesh == kNoMesh) return;
    const glm::mat4 model = o.transform().localToWorld();
    const Aabb local = meshes_.library().bounds(mesh);
    const WorldBox box = worldBox(local, model);
    supports.add(&o, box);
    if (renderer->castShadow) {
      const glm::vec3 scale = glm::abs(o.transform().lossyScale());
      const glm::vec3 size = local.size() * scale;
      const float yaw = glm::radians(headingDegrees(o.transform().rotation()));
      casters.push_back({&o, box, yaw, {size.x, size.z}});
    }
    if (renderer->color.a <= 0.0f) return;

    const glm::vec3 center = (box.min + box.max) * 0.5f;
    const float radius = glm::length(box.max - box.min) * 0.5f;
    const float distance = glm::distance(center, frame.camera.position);
    const int layer = o.layer();
    const bool pastLayerCull = layer >= 0 && size_t(layer) < camera->layerCullDistances.size() &&
                               camera->layerCullDistances[size_t(layer)] > 0.0f &&
                               glm::distance(o.transform().position(), frame.camera.position) >
                                   camera->layerCullDistances[size_t(layer)];
    if (pastLayerCull || distance - radius > farClip || !sphereVisible(planes, center, radius)) {
      ++frame.culled;
      return;
    }
    MeshDrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.material.tint = renderer->color;
    item.material.emissive = std::max(renderer->emissive, 0.0f);
    // Shared meshes are never written; a copy that was is shaded by its true shape.
    item.material.faceted = meshes_.library().revision(mesh) > 1;
    if (!renderer->texture.empty()) {
      item.material.texture = meshes_.textures().id(renderer->texture, o);
      item.material.textureScale = glm::max(renderer->textureScale, glm::vec2(0.01f));
      item.material.objectMapping = renderer->textureMapping == "object";
    }
    item.object = &o;
    frame.meshes.push_back(item);
  });

  // A blob shadow lies on the highest thing under the caster's middle that
  // is not part of the caster, or on the ground.
  for (const Caster& caster : casters) {
    const glm::vec2 middle{(caster.box.min.x + caster.box.max.x) * 0.5f, (caster.box.min.z + caster.box.max.z) * 0.5f};
    const float bottom = caster.box.min.y;
    std::optional<float> surface;
    if (frame.ground && frame.ground->height <= bottom + kRestTolerance) surface = frame.ground->height;
    supports.near(middle.x, middle.y, [&](const GameObject* object, const WorldBox& box) {
      if (middle.x < box.min.x || middle.x > box.max.x || middle.y < box.min.z || middle.y > box.max.z) return;
      if (box.max.y > bottom + kRestTolerance) return;
      if (surface && box.max.y <= *surface) return;
      if (isInSubtree(object, caster.object) || isInSubtree(caster.object, object)) return;
      surface = box.max.y;
    });
    if (!surface) continue;
    const float height = std::max(bottom - *surface, 0.0f);
    const float fade = std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    ShadowItem shadow;
    shadow.position = {middle.x, *surface, middle.y};
    shadow.yaw = caster.yaw;
    shadow.size = caster.size * (1.15f + height * 0.08f);
    shadow.opacity = kShadowOpacity * fade;
    frame.shadows.push_back(shadow);
  }

  // Bursts: a new play is launched from where the object is when it is first seen. Streams
  // launch their own particles.
  const double now = engine.clock().time();
  for (auto it = bursts_.begin(); it != bursts_.end();) {
    if (!it->second.owner.get()) it = bursts_.erase(it);
    else ++it;
  }
  engine.forEachObject([&](GameObject& o) {
    if (auto* stream = o.getComponent<ParticleStream>(); stream && stream->isActiveAndEnabled()) {
      ParticleBatchItem batch;
      stream->particlesAt(now, batch.particles);
      if (!batch.particles.empty()) frame.particles.push_back(std::move(batch));
    }
    auto* burst = o.getComponent<ParticleBurst>();
    if (!burst || !burst->isActiveAndEnabled() || burst->plays() == 0 || burst->playedAt() < 0.0) return;
    BurstLaunch& launch = bursts_[burst];
    if (launch.owner != o.ref() || launch.plays != burst->plays()) {
      launch.owner = o.ref();
      launch.plays = burst->plays();
      launch.origin = o.transform().position();
      launch.seed = burstSeed(o, burst->plays());
    }
    BurstSettings settings{burst->count, burst->color, burst->speed, burst->lifetime, burst->size};
    ParticleBatchItem batch;
    batch.style = burstStyle(settings);
    burstParticles(settings, launch.origin, launch.seed, float(now - burst->playedAt()), batch.particles);
    if (!batch.particles.empty()) frame.particles.push_back(std::move(batch));
  });
  return frame;
}

}  // namespace rw::render
