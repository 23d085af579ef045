// Cost of a crash dent: the pass over the body's vertices (goal: at least
// 100 million vertices a second on one core), the whole OnMeshForce on a
// panelled car, and the rebuild of the car's convex-hull collider from its
// dented panels (a dent asks for two: the new collider comes in, the old one
// goes at the end of the frame).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/behaviours/dent_pass.h"
#include "game/behaviours/mesh_damage.h"
#include "game/register_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/mesh/mesh_shaping.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_view.h"

namespace rw {
namespace {

// A car body's panels at `cell` metres, as the vehicle roster builds them.
struct PanelSpec {
  const char* name;
  glm::vec3 position;
  glm::vec3 size;
};
constexpr PanelSpec kPanels[] = {
    {"Body", {0, -0.13f, 0}, {1.76f, 0.56f, 3.7f}},
    {"Cabin", {0, 0.41f, -0.35f}, {1.52f, 0.56f, 2.1f}},
    {"Bonnet", {0, 0.18f, 1.25f}, {1.7f, 0.1f, 1.2f}},
    {"Boot", {0, 0.18f, -1.55f}, {1.7f, 0.1f, 0.6f}},
};

void BM_DentPass(benchmark::State& state) {
  const float cell = static_cast<float>(state.range(0)) / 100.0f;
  std::vector<glm::vec3> vertices;
  for (const PanelSpec& p : kPanels) {
    for (const auto& v : render::gridBox(p.size, cell)) vertices.push_back(v.position + p.position);
  }
  DentPass pass;
  pass.origin = {0.3f, 0.0f, 1.9f};  // the nose, off centre
  pass.sqrRange = 0.25f;
  pass.reach = 1e-6f;  // dents that barely deepen, so every pass does the same work
  pass.manipulator = static_cast<float>(state.range(1)) / 10.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dentVertices(vertices, pass));
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(vertices.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.size()));
}
// Arguments: cell size in centimetres, impactDirManipulator in tenths.
BENCHMARK(BM_DentPass)->Args({10, 0})->Args({10, 7})->Args({5, 7})->Unit(benchmark::kMicrosecond);

// An engine with the game's meshes and physics, and a panelled car on it.
class CarScene {
 public:
  explicit CarScene(float cell) : engine_(Engine::Config{{}, true}), meshes_({}) {
    registerGameComponents();
    engine_.addSubsystem(&physics_);
    engine_.provide<PhysicsSystem>(&physics_);
    engine_.addSubsystem(&meshes_);
    engine_.provide<render::SceneMeshes>(&meshes_);
    GameObject& car = engine_.createObject("Car");
    car.transform().setPosition({0, 1, 0});
    car.addComponent<Rigidbody>()->mass = 1200.0f;
    car.addComponent<MeshCollider>();
    for (const PanelSpec& p : kPanels) {
      GameObject& panel = engine_.createObject(p.name, &car);
      panel.transform().setLocalPosition(p.position);
      panel.addComponent<MeshRenderer>();
      auto* filter = panel.addComponent<MeshFilter>();
      filter->size = p.size;
      filter->cellSize = cell;
      vertices_ += filter->vertexCount();
    }
    damage_ = car.addComponent<MeshDamage>();
    car_ = &car;
    engine_.frame(1.0 / 50.0);
  }
  Engine& engine() { return engine_; }
  PhysicsSystem& physics() { return physics_; }
  GameObject& car() { return *car_; }
  MeshDamage& damage() { return *damage_; }
  size_t vertices() const { return vertices_; }

 private:
  Engine engine_;
  PhysicsSystem physics_;
  render::SceneMeshes meshes_;
  GameObject* car_ = nullptr;
  MeshDamage* damage_ = nullptr;
  size_t vertices_ = 0;
};

void BM_OnMeshForce(benchmark::State& state) {
  CarScene scene(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) {
    scene.damage().OnMeshForce({0.3f, 1.0f, 1.95f}, 0.001f);
    state.PauseTiming();
    scene.engine().frame(1.0 / 50.0);  // the old collider goes, the body is rebuilt
    state.ResumeTiming();
  }
  state.counters["vertices"] = static_cast<double>(scene.vertices());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.vertices()));
}
BENCHMARK(BM_OnMeshForce)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_ColliderRebuild(benchmark::State& state) {
  CarScene scene(static_cast<float>(state.range(0)) / 100.0f);
  scene.damage().OnMeshForce({0.3f, 1.0f, 1.95f}, 1.0f);
  scene.engine().frame(1.0 / 50.0);
  for (auto _ : state) {
    scene.physics().markDirty(scene.car());
    benchmark::DoNotOptimize(scene.physics().bodyOf(scene.car()));
  }
  state.counters["vertices"] = static_cast<double>(scene.vertices());
}
BENCHMARK(BM_ColliderRebuild)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
