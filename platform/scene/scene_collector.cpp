#include "platform/scene/scene_collector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/burst_particles.h"
#include "platform/scene/particle_stream.h"
#include "platform/scene/point_lights.h"
#include "platform/scene/scene_look.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_order.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/static_batches.h"
#include "platform/scene/support_grid.h"

namespace rw::render {
namespace {

constexpr float kShadowOpacity = 0.55f;
constexpr float kShadowFadeHeight = 8.0f;  // metres above its ground where a blob shadow is gone
constexpr float kRestTolerance = 0.05f;    // how far a caster may sink into what carries it
constexpr float kGroundSink = 0.02f;       // metres the drawn ground lies under its height

bool isInSubtree(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

// Whether the object lies in one of the loaded scenes (what a walk of them would meet).
bool inScenes(const std::vector<Scene*>& scenes, const GameObject& object) {
  return std::find(scenes.begin(), scenes.end(), object.scene()) != scenes.end();
}

// The live components of type T a walk of the loaded scenes would meet, as
// getComponent<T>() on their objects finds them (the first of its type on an
// object), in scene order.
template <class T>
std::vector<T*> liveInSceneOrder(const Engine& engine) {
  const std::vector<Scene*> scenes = engine.loadedScenes();
  std::vector<T*> found;
  for (Component* c : engine.liveComponents<T>()) {
    auto* typed = static_cast<T*>(c);
    if (inScenes(scenes, typed->gameObject()) && typed->gameObject().template getComponent<T>() == typed)
      found.push_back(typed);
  }
  sortInSceneOrder(engine, found);
  return found;
}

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
  const std::vector<SceneLook*> looks = liveInSceneOrder<SceneLook>(engine);
  return looks.empty() ? nullptr : looks.front();
}

}  // namespace

rw::Camera* activeCamera(const Engine& engine) {
  const std::vector<Scene*> scenes = engine.loadedScenes();
  std::vector<rw::Camera*> cameras;
  for (Component* c : engine.liveComponents<rw::Camera>()) {
    auto* camera = static_cast<rw::Camera*>(c);
    if (inScenes(scenes, camera->gameObject())) cameras.push_back(camera);
  }
  // The highest depth; of equal ones, the first a walk of the scenes meets.
  rw::Camera* best = nullptr;
  for (rw::Camera* camera : cameras) {
    if (!best || camera->depth > best->depth) best = camera;
  }
  if (!best) return nullptr;
  std::vector<rw::Camera*> tied;
  for (rw::Camera* camera : cameras)
    if (camera->depth == best->depth) tied.push_back(camera);
  if (tied.size() > 1) {
    sortInSceneOrder(engine, tied);
    // Of the cameras on that first object, the first in its component order.
    for (const auto& c : tied.front()->gameObject().components()) {
      if (auto* camera = dynamic_cast<rw::Camera*>(c.get()); camera && camera->isActiveAndEnabled() &&
                                                             camera->depth == best->depth)
        return camera;
    }
    return tied.front();
  }
  return best;
}

SceneCollector::SceneCollector(SceneMeshes& meshes) : meshes_(meshes) {}
SceneCollector::~SceneCollector() = default;
SceneCollector::SceneCollector(SceneCollector&&) noexcept = default;

void SceneCollector::setStaticBatching(bool on) {
  if (on && !batches_) batches_ = std::make_unique<StaticBatches>(meshes_);
  if (!on) batches_.reset();
}

SceneFrame SceneCollector::collect(const Engine& engine, float aspect) {
  SceneFrame frame;
  collect(engine, aspect, frame);
  return frame;
}

void SceneCollector::collect(const Engine& engine, float aspect, SceneFrame& frame) {
  // Everything but the lists' storage starts afresh.
  frame.hasCamera = false;
  frame.camera = {};
  frame.environment = {};
  frame.sky = true;
  frame.ground.reset();
  frame.meshes.clear();
  frame.sunCasters.clear();
  frame.shadows.clear();
  frame.particles.clear();
  frame.culled = 0;
  rw::Camera* camera = activeCamera(engine);
  const SceneLook* look = findLook(engine);
  frame.sky = look ? look->sky : true;
  if (!camera) return;

  frame.hasCamera = true;
  const Transform& eye = camera->gameObject().transform();
  frame.camera.position = eye.position();
  frame.camera.rotation = eye.rotation();
  frame.camera.fovYDegrees = camera->fieldOfView;
  frame.camera.nearPlane = camera->nearClip;
  frame.camera.farPlane = camera->farClip;
  frame.environment = environmentOf(look, *camera);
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
  const Frustum frustum(viewProj);
  gatherPointLights(engine, frame.camera.position, frame.environment, &frustum);
  const float farClip = std::max(camera->farClip, camera->nearClip * 2.0f);
  // A layer's cull distance, 0 when the layer has none.
  const auto cullDistance = [&](int layer) {
    return layer >= 0 && size_t(layer) < camera->layerCullDistances.size() ? camera->layerCullDistances[size_t(layer)]
                                                                             : 0.0f;
  };

  struct Caster {
    const GameObject* object;
    WorldBox box;
    float yaw;
    glm::vec2 size;
  };
  std::vector<Caster> casters;
  SupportGrid supports;

  // One renderer drawn on its own, `box` its mesh's world box.
  const auto drawAlone = [&](const GameObject& o, MeshId mesh, const glm::mat4& model, const WorldBox& box,
                             glm::vec3 position, const MeshRenderer& renderer) {
    const glm::vec3 center = box.center();
    const float radius = box.radius();
    const float distance = glm::distance(center, frame.camera.position);
    const float layerCull = cullDistance(o.layer());
    const bool pastLayerCull = layerCull > 0.0f && glm::distance(position, frame.camera.position) > layerCull;
    if (pastLayerCull || distance - radius > farClip || !frustum.sphereVisible(center, radius)) {
      ++frame.culled;
      return;
    }
    MeshDrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.material.tint = renderer.color;
    item.material.emissive = std::max(renderer.emissive, 0.0f);
    // Shared meshes are never written; a copy that was is shaded by its true shape.
    item.material.faceted = meshes_.library().revision(mesh) > 1;
    if (!renderer.texture.empty()) {
      item.material.texture = meshes_.textures().id(renderer.texture, o);
      item.material.textureScale = glm::max(renderer.textureScale, glm::vec2(0.01f));
      item.material.objectMapping = renderer.textureMapping == "object";
    }
    item.object = const_cast<GameObject*>(&o);
    frame.meshes.push_back(item);
  };

  std::vector<MeshRenderer*> loose;
  if (batches_) {
    batches_->refresh(engine, loose);
  } else {
    const std::vector<Scene*> scenes = engine.loadedScenes();
    for (Component* c : engine.liveComponents<MeshRenderer>()) {
      auto* renderer = static_cast<MeshRenderer*>(c);
      if (inScenes(scenes, renderer->gameObject())) loose.push_back(renderer);
    }
  }
  for (MeshRenderer* renderer : loose) {
    GameObject& o = renderer->gameObject();
    if (o.getComponent<MeshRenderer>() != renderer) continue;  // only an object's first renderer is drawn
    const MeshId mesh = meshes_.meshOf(*renderer);
    if (mesh == kNoMesh) continue;
    const glm::mat4 model = o.transform().localToWorld();
    const Aabb local = meshes_.library().bounds(mesh);
    const WorldBox box = worldBox(local.min, local.max, model);
    supports.add(&o, box, mesh, model);
    if (renderer->castShadow) {
      const glm::vec3 scale = glm::abs(o.transform().lossyScale());
      const glm::vec3 size = local.size() * scale;
      const float yaw = glm::radians(headingDegrees(o.transform().rotation()));
      casters.push_back({&o, box, yaw, {size.x, size.z}});
    }
    if (renderer->color.a <= 0.0f) continue;
    drawAlone(o, mesh, model, box, o.transform().position(), *renderer);
  }

  if (batches_) {
    const auto& members = batches_->members();
    for (uint32_t index : batches_->casters()) {
      const StaticBatches::Member& m = members[index];
      casters.push_back({m.object, m.box, m.yaw, m.footprint});
    }
    for (const StaticBatches::Batch& b : batches_->batches()) {
      if (b.members.empty() || b.vertexCount == 0) continue;
      if (glm::distance(b.box.center(), frame.camera.position) - b.box.radius() > farClip || !frustum.boxVisible(b.box))
        continue;
      const float layerCull = cullDistance(b.layer);
      if (layerCull > 0.0f) {
        // Near the cull distance some members show and some do not: those are drawn one by one.
        const glm::vec3 eye = frame.camera.position;
        const glm::vec3 nearest = glm::clamp(eye, b.origins.min, b.origins.max);
        glm::vec3 far = b.origins.min;
        for (int axis = 0; axis < 3; ++axis)
          far[axis] = std::abs(eye[axis] - b.origins.min[axis]) > std::abs(eye[axis] - b.origins.max[axis])
                          ? b.origins.min[axis]
                          : b.origins.max[axis];
        if (glm::distance(nearest, eye) > layerCull) continue;
        if (glm::distance(far, eye) > layerCull) {
          for (uint32_t index : b.members) {
            const StaticBatches::Member& m = members[index];
            drawAlone(*m.object, m.mesh, m.model, m.box, m.position, *m.renderer);
          }
          continue;
        }
      }
      for (uint32_t index : b.members) {
        const StaticBatches::Member& m = members[index];
        if (!frustum.sphereVisible(m.box.center(), m.box.radius())) continue;
        MeshDrawItem caster;
        caster.mesh = m.mesh;
        caster.model = m.model;
        frame.sunCasters.push_back(caster);
      }
      MeshDrawItem item;
      item.mesh = b.mesh;
      item.model = glm::translate(glm::mat4(1.0f), b.origin);
      item.material.emissive = b.emissive;
      if (!b.texture.empty()) {
        item.material.texture = meshes_.textures().id(b.texture, *b.textureUser);
        item.material.textureScale = glm::max(b.textureScale, glm::vec2(0.01f));
      }
      frame.meshes.push_back(item);
    }
  }

  // A blob shadow lies on the highest surface under the caster's middle that
  // is not part of the caster, or on the ground: a mesh's own triangles
  // where they can be sampled, else the top of its box.
  for (const Caster& caster : casters) {
    // A shadow out of view would be drawn nowhere; looking one up costs a few triangles of the land.
    if (!frustum.sphereVisible(caster.box.center(), caster.box.radius() * 1.5f + 1.0f)) continue;
    const glm::vec2 middle{(caster.box.min.x + caster.box.max.x) * 0.5f, (caster.box.min.z + caster.box.max.z) * 0.5f};
    const float bottom = caster.box.min.y;
    const float highest = bottom + kRestTolerance;
    std::optional<float> surface;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    if (frame.ground && frame.ground->height <= highest) surface = frame.ground->height;
    const auto tryOn = [&](const SupportGrid::Support& support) {
      const WorldBox& box = support.box;
      if (middle.x < box.min.x || middle.x > box.max.x || middle.y < box.min.z || middle.y > box.max.z) return;
      if (box.min.y > highest || (surface && box.max.y <= *surface)) return;
      if (isInSubtree(support.object, caster.object) || isInSubtree(caster.object, support.object)) return;
      float top = box.max.y;
      glm::vec3 up{0.0f, 1.0f, 0.0f};
      if (support.mesh != kNoMesh && SurfaceHeights::upright(support.model)) {
        const auto hit = heights_.under(meshes_.library(), support.mesh, support.model, middle.x, middle.y, highest);
        if (!hit) return;
        top = hit->height;
        up = hit->normal;
      } else if (top > highest) {
        return;
      }
      if (surface && top <= *surface) return;
      surface = top;
      normal = up;
    };
    supports.near(middle.x, middle.y, tryOn);
    if (batches_) batches_->supports().near(middle.x, middle.y, tryOn);
    if (!surface) continue;
    const float height = std::max(bottom - *surface, 0.0f);
    const float fade = std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    ShadowItem shadow;
    shadow.position = {middle.x, *surface, middle.y};
    shadow.groundNormal = normal;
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
  // Streams and bursts in the order a walk of the scenes meets them: an object's stream before its burst.
  struct Emitter {
    std::vector<size_t> place;
    ParticleStream* stream;
    ParticleBurst* burst;
  };
  std::vector<Emitter> emitters;
  for (ParticleStream* stream : liveInSceneOrder<ParticleStream>(engine))
    emitters.push_back({placeInScenes(engine, stream->gameObject()), stream, nullptr});
  for (ParticleBurst* burst : liveInSceneOrder<ParticleBurst>(engine))
    emitters.push_back({placeInScenes(engine, burst->gameObject()), nullptr, burst});
  std::stable_sort(emitters.begin(), emitters.end(), [](const Emitter& a, const Emitter& b) {
    return a.place != b.place ? a.place < b.place : a.stream && !b.stream;
  });
  for (const Emitter& emitter : emitters) {
    if (ParticleStream* stream = emitter.stream) {
      ParticleBatchItem batch;
      stream->particlesAt(now, batch.particles);
      if (!batch.particles.empty()) frame.particles.push_back(std::move(batch));
      continue;
    }
    ParticleBurst* burst = emitter.burst;
    GameObject& o = burst->gameObject();
    if (burst->plays() == 0 || burst->playedAt() < 0.0) continue;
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
  }
}

}  // namespace rw::render
