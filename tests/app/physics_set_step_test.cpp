// A scenario's `set` on a collider of the physics test ground reaches the
// world within the next fixed step, as a change made by game code does.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/scenario/runner.h"
#include "platform/physics/physics_system.h"

namespace rw::scenario {
namespace {

struct SetCase {
  const char* name;
  const char* step;  // the `set` line
  glm::vec3 from;
  glm::vec3 direction;
  float length;
  std::optional<float> after;  // where the ray meets a solid collider after it (none: it passes)
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

const SetCase kCases[] = {
    // The gate is a 1 m deep trigger box at z = 25; rays pass triggers.
    {"ATriggerBecomesSolid", "set /Gate:BoxCollider.isTrigger false", {0, 2, 15}, {0, 0, 1}, 20.0f, 9.5f},
    // The ramp, 10 m long from z = 55, takes the box's shape.
    {"AMeshIsRenamed", "set /Ramp:MeshCollider.mesh \"box\"", {0, 1.9f, 40}, {0, 0, 1}, 30.0f, 15.0f},
    {"AColliderIsSwitchedOff", "set /Ramp:MeshCollider.enabled false", {0, 1.0f, 40}, {0, 0, 1}, 30.0f,
     std::nullopt},
    // The ball (radius 0.5, on the ground at x 12, z 10) shrinks.
    {"ASphereShrinks", "set /Ball:SphereCollider.radius 0.25", {12, 10, 10}, {0, -1, 0}, 20.0f, 9.25f},
};

class SetStep : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetStep, ReachesTheWorldAtTheNextStep) {
  const SetCase& c = GetParam();
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  std::ostringstream out;
  Runner runner(options, out);
  ASSERT_EQ(runner.run(parseScript("start \"Physics Test\"\nwait 0.5\n")), 0) << out.str();
  PhysicsSystem* physics = PhysicsSystem::current();
  ASSERT_NE(physics, nullptr);
  const auto ray = [&] { return physics->rayCast(c.from, c.direction, c.length); };
  const auto before = ray();

  // Two frames of 1/60 s hold at least one fixed step of 0.02 s.
  ASSERT_EQ(runner.run(parseScript(std::string(c.step) + "\nframes 2\n")), 0) << out.str();
  const auto after = ray();
  ASSERT_EQ(after.has_value(), c.after.has_value());
  if (c.after) {
    EXPECT_NEAR(after->distance, *c.after, 0.05f);
  }
  const bool same = before.has_value() == after.has_value() &&
                    (!before || std::abs(before->distance - after->distance) < 0.05f);
  EXPECT_FALSE(same) << "the ray met the same before the step";
}

INSTANTIATE_TEST_SUITE_P(Settings, SetStep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::scenario
