// Settings of static bodies changed at run time, written straight into the
// components' fields as game code and scenarios do, reach the world at the
// next fixed step: whichever of many walls it is, and whatever kind of
// setting, and whether the field is written by name, as scenes and scenarios
// write it. (Each step compares the settings from copies kept side by side.)

#include "tests/platform/physics/physics_component_fixture.h"

namespace rw::testing {
namespace {

constexpr int kWalls = 24;
constexpr int kChanged = 17;  // well past the bodies the step looks ahead to

struct SettingChange {
  const char* name;
  // Gives wall `kChanged` its collider; the rest are 1 m boxes.
  std::function<Collider*(GameObject&)> make;
  std::function<void(GameObject&, Collider&)> change;
  std::optional<float> before;  // where a ray along +z from z = 0 meets the wall (none: it passes)
  std::optional<float> after;
  uint32_t mask = physics::kAllLayers;
};

void PrintTo(const SettingChange& c, std::ostream* out) { *out << c.name; }

Collider* box(GameObject& o) { return o.addComponent<BoxCollider>(); }

// The way a scene's values and a scenario's `set` reach a component: by the
// setting's name, at the address the registry gives for it.
template <class T>
void writeByName(Component& component, const char* setting, T value) {
  const FieldDesc* field = component.type().field(setting);
  ASSERT_NE(field, nullptr) << component.type().name << " has no setting " << setting;
  *static_cast<T*>(field->address(&component)) = value;
}

Collider* namedBox(GameObject& o) {
  auto* c = o.addComponent<MeshCollider>();
  c->mesh = "box";
  return c;
}

Collider* boxRenderedMeshCollider(GameObject& o) {
  o.addComponent<MeshRenderer>()->mesh = "box";
  return o.addComponent<MeshCollider>();
}

Collider* trigger(GameObject& o) {
  Collider* c = o.addComponent<BoxCollider>();
  c->isTrigger = true;
  return c;
}

const SettingChange kChanges[] = {
    {"BoxGrows", box, [](GameObject&, Collider& c) { static_cast<BoxCollider&>(c).size = {1, 1, 3}; }, 9.5f, 8.5f},
    {"CentreMoves", box, [](GameObject&, Collider& c) { c.center = {0, 0, -2}; }, 9.5f, 7.5f},
    {"BecomesATrigger", box, [](GameObject&, Collider& c) { c.isTrigger = true; }, 9.5f, std::nullopt},
    {"StopsBeingATrigger",
     [](GameObject& o) {
       Collider* c = o.addComponent<BoxCollider>();
       c->isTrigger = true;
       return c;
     },
     [](GameObject&, Collider& c) { c.isTrigger = false; }, std::nullopt, 9.5f},
    {"LeavesTheLayerOfTheRay",
     [](GameObject& o) {
       o.setLayer(3);
       return o.addComponent<BoxCollider>();
     },
     [](GameObject& o, Collider&) { o.setLayer(4); }, 9.5f, std::nullopt, 1u << 3},
    {"SphereGrows",
     [](GameObject& o) { return o.addComponent<SphereCollider>(); },
     [](GameObject&, Collider& c) { static_cast<SphereCollider&>(c).radius = 2.0f; }, 9.5f, 8.0f},
    {"CapsuleThickens",
     [](GameObject& o) { return o.addComponent<CapsuleCollider>(); },
     [](GameObject&, Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1.5f; }, 9.5f, 8.5f},
    {"MeshNamed",
     [](GameObject& o) {
       auto* c = o.addComponent<MeshCollider>();
       c->mesh = "box";
       return c;
     },
     [](GameObject&, Collider& c) { static_cast<MeshCollider&>(c).mesh = "ramp"; }, 9.5f, 10.0f},
    {"RenderersMeshRenamed",
     [](GameObject& o) {
       o.addComponent<MeshRenderer>()->mesh = "box";
       return o.addComponent<MeshCollider>();
     },
     [](GameObject& o, Collider&) { o.getComponent<MeshRenderer>()->mesh = "ramp"; }, 9.5f, 10.0f},
    {"CapsuleLengthens",
     [](GameObject& o) {  // lying along the ray
       o.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
       auto* c = o.addComponent<CapsuleCollider>();
       c->height = 1.0f;
       return c;
     },
     [](GameObject&, Collider& c) { static_cast<CapsuleCollider&>(c).height = 4.0f; }, 9.5f, 8.0f},
    {"BoxGrowsByName", box, [](GameObject&, Collider& c) { writeByName(c, "size", glm::vec3(1, 1, 3)); }, 9.5f, 8.5f},
    {"CentreMovesByName", box, [](GameObject&, Collider& c) { writeByName(c, "center", glm::vec3(0, 0, -2)); }, 9.5f,
     7.5f},
    {"BecomesATriggerByName", box, [](GameObject&, Collider& c) { writeByName(c, "isTrigger", true); }, 9.5f,
     std::nullopt},
    {"StopsBeingATriggerByName", trigger, [](GameObject&, Collider& c) { writeByName(c, "isTrigger", false); },
     std::nullopt, 9.5f},
    {"SphereGrowsByName",
     [](GameObject& o) { return o.addComponent<SphereCollider>(); },
     [](GameObject&, Collider& c) { writeByName(c, "radius", 2.0f); }, 9.5f, 8.0f},
    {"CapsuleThickensByName",
     [](GameObject& o) { return o.addComponent<CapsuleCollider>(); },
     [](GameObject&, Collider& c) { writeByName(c, "radius", 1.5f); }, 9.5f, 8.5f},
    {"MeshNamedByName", namedBox, [](GameObject&, Collider& c) { writeByName(c, "mesh", std::string("ramp")); }, 9.5f,
     10.0f},
    {"RenderersMeshRenamedByName", boxRenderedMeshCollider,
     [](GameObject& o, Collider&) { writeByName(*o.getComponent<MeshRenderer>(), "mesh", std::string("ramp")); }, 9.5f,
     10.0f},
    // The collider's own name, once set, stands before its renderer's.
    {"MeshNamedOverItsRenderer", boxRenderedMeshCollider,
     [](GameObject&, Collider& c) { static_cast<MeshCollider&>(c).mesh = "ramp"; }, 9.5f, 10.0f},
    {"MeshNameClearedToItsRenderers",
     [](GameObject& o) {
       o.addComponent<MeshRenderer>()->mesh = "ramp";
       auto* c = o.addComponent<MeshCollider>();
       c->mesh = "box";
       return c;
     },
     [](GameObject&, Collider& c) { static_cast<MeshCollider&>(c).mesh.clear(); }, 9.5f, 10.0f},
};

class StaticSettings : public PhysicsScene, public ::testing::WithParamInterface<SettingChange> {};

TEST_P(StaticSettings, ReachTheWorldAtTheNextStep) {
  const SettingChange& c = GetParam();
  std::vector<GameObject*> walls;
  Collider* changed = nullptr;
  for (int i = 0; i < kWalls; ++i) {
    GameObject& wall = object("Wall" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 10});
    if (i == kChanged) changed = c.make(wall);
    else box(wall);
    walls.push_back(&wall);
  }
  step();
  const glm::vec3 from(10.0f * kChanged, 0, 0);
  auto distance = [&]() -> std::optional<float> {
    const auto hit = physics().rayCast(from, {0, 0, 1}, 20.0f, c.mask);
    if (!hit) return std::nullopt;
    EXPECT_EQ(hit->object, walls[kChanged]);
    return hit->distance;
  };
  auto expectNear = [](std::optional<float> got, std::optional<float> wanted, const char* when) {
    ASSERT_EQ(got.has_value(), wanted.has_value()) << when;
    if (wanted) {
      EXPECT_NEAR(*got, *wanted, 0.05f) << when;
    }
  };
  expectNear(distance(), c.before, "before the change");
  c.change(*walls[kChanged], *changed);
  step();
  expectNear(distance(), c.after, "a step after the change");
  for (int i : {0, kChanged - 1, kWalls - 1}) {
    const auto hit = physics().rayCast({10.0f * static_cast<float>(i), 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit) << "wall " << i;
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f) << "the other walls stay as they were";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, StaticSettings, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: a mesh name changed in place to another of the same length
// (its letters rewritten, its size kept) was as much a change as any other.
TEST_F(PhysicsScene, ARenderersMeshRenamedToOneOfTheSameLengthReachesTheWorld) {
  GameObject& ground = object("Ground", {0, 0, 0});
  ground.transform().setLocalScale({4, 4, 4});
  auto* renderer = ground.addComponent<MeshRenderer>();
  renderer->mesh = "plane";
  ground.addComponent<MeshCollider>();
  step();
  const auto down = [&] { return physics().rayCast({0.5f, 3, 0}, {0, -1, 0}, 10.0f); };
  const auto before = down();
  ASSERT_TRUE(before);
  EXPECT_NEAR(before->distance, 3.0f, 1e-3f);
  renderer->mesh.replace(0, 5, "torus");  // letters rewritten in the same buffer
  step();
  const auto after = down();
  if (after) {
    EXPECT_GT(std::abs(after->distance - 3.0f), 0.05f) << "the ground is still the plane";
  }
}

// Regression: a mesh collider with no name and no renderer (its triangles
// given by code) has no name to compare, which must not be read.
TEST_F(PhysicsScene, AMeshColliderOfGivenTrianglesWithoutANameIsCheckedAndThenNamed) {
  GameObject& wall = object("Wall", {0, 0, 10});
  auto* collider = wall.addComponent<MeshCollider>();
  // A 2 m square facing the ray, 1 m before the object.
  const glm::vec3 a(-1, -1, -1), b(1, -1, -1), c(1, 1, -1), d(-1, 1, -1);
  collider->setTriangles({a, b, c, a, c, d});
  step();
  step();
  const auto ahead = [&] { return physics().rayCast({0, 0, 0}, {0, 0, 1}, 20.0f); };
  ASSERT_TRUE(ahead());
  EXPECT_NEAR(ahead()->distance, 9.0f, 1e-3f);
  collider->setTriangles({});
  collider->mesh = "box";
  step();
  ASSERT_TRUE(ahead());
  EXPECT_NEAR(ahead()->distance, 9.5f, 1e-3f);
}

// A collider on a child of a moving body sits where the child is placed
// under it, and follows a change of that placement at the next step.
TEST_F(PhysicsScene, AChildCollidersNewPlacementUnderItsBodyReachesTheWorld) {
  GameObject& car = object("Car", {0, 0, 10});
  auto* rigidbody = car.addComponent<Rigidbody>();
  rigidbody->useGravity = false;
  rigidbody->setKinematic(true);
  GameObject& nose = engine().createObject("Nose", &car);
  nose.addComponent<BoxCollider>();
  step();
  const auto ahead = [&] { return physics().rayCast({0, 0, 0}, {0, 0, 1}, 20.0f); };
  ASSERT_TRUE(ahead());
  EXPECT_NEAR(ahead()->distance, 9.5f, 1e-3f);
  nose.transform().setLocalPosition({0, 0, -3});
  step();
  ASSERT_TRUE(ahead());
  EXPECT_NEAR(ahead()->distance, 6.5f, 1e-3f);
}

}  // namespace
}  // namespace rw::testing
