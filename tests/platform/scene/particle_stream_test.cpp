// A particle stream: particles launched one at a time that fly, grow and
// fade from their launch and the scene's time alone.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/scene/particle_stream.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// No drag and no rise leave a straight flight at the launch speed, and a growth of 1 adds the
// launch size once over a whole life, so the expected numbers can be worked out by hand. The
// capacity of 4 is small enough to overfill.
constexpr const char* kScene = R"({
  "scene": "Stream",
  "objects": [
    { "name": "Eye", "position": [0, 2, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Dust", "components": [ { "type": "ParticleStream", "capacity": 4, "drag": 0, "rise": 0, "growth": 1 } ] }
  ]
})";

struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    content.addScene("stream.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    if (!host->boot("Stream", &error)) ADD_FAILURE() << error;
  }
  Engine& engine() { return host->engine(); }
  ParticleStream& stream() { return *engine().findByPath("/Dust")->getComponent<ParticleStream>(); }
  // Runs the engine in steps of a sixtieth of a second. Adding 0.5 before the cut to int rounds to
  // the nearest count, so a product just under 66 still makes 66 steps.
  void seconds(double s) {
    for (int i = 0; i < int(s * 60.0 + 0.5); ++i) engine().frame(1.0 / 60.0);
  }
  // Asks for the particles at the clock's present time into a fresh list, so calling it twice
  // without a frame between must give the same answer.
  std::vector<render::Particle> now() {
    std::vector<render::Particle> out;
    stream().particlesAt(engine().clock().time(), out);
    return out;
  }
};

TEST(ParticleStream, AParticleFliesGrowsAndFadesFromItsLaunchAlone) {
  Fixture f;
  // Launched at x 0 with speed 2, size 0.5, alpha 0.8 and a life of 2 s. After 1 s it is at x 2
  // with size 0.5 * (1 + 0.5) = 0.75.
  f.stream().emit({0, 1, 0}, {2, 0, 0}, 0.5f, {1, 1, 1, 0.8f}, 2.0f);
  f.seconds(1.0);
  auto particles = f.now();
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_NEAR(particles[0].position.x, 2.0f, 0.05f);
  EXPECT_NEAR(particles[0].size, 0.75f, 0.02f);  // half its life: half its growth
  // Alpha falls faster than the life: with half left it is down to a quarter, as the square of 0.5
  // gives, so 0.8 becomes 0.2.
  EXPECT_NEAR(particles[0].color.a, 0.8f * 0.25f, 0.02f);
  // The same moment gives the same picture: nothing is stepped.
  EXPECT_EQ(f.now()[0].position, particles[0].position);
  // Brings the age to 2.1 s, past the life of 2, so it must be neither listed nor counted.
  f.seconds(1.1);
  EXPECT_TRUE(f.now().empty());
  EXPECT_EQ(f.stream().livingCount(), 0);
}

TEST(ParticleStream, AFullStreamGivesUpItsOldestParticle) {
  Fixture f;
  // Six launches into four places push out the particles at x 0 and 1 and leave 2 to 5. Their life
  // of 5 s outlasts the half second run, so none is missing through age.
  for (int i = 0; i < 6; ++i) f.stream().emit({float(i), 0, 0}, {0, 0, 0}, 0.5f, {1, 1, 1, 1}, 5.0f);
  f.seconds(0.5);
  const auto particles = f.now();
  ASSERT_EQ(particles.size(), 4u);
  EXPECT_EQ(particles.front().position.x, 2.0f) << "oldest first";
  EXPECT_EQ(particles.back().position.x, 5.0f);
}

TEST(ParticleStream, BadLaunchesLaunchNothing) {
  Fixture f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One fault a launch: a position that is no number, no size, a negative life and an endless
  // speed. The count must stay 0, so a refused launch takes up no place.
  f.stream().emit({nan, 0, 0}, {0, 0, 0}, 0.5f, {1, 1, 1, 1}, 1.0f);
  f.stream().emit({0, 0, 0}, {0, 0, 0}, 0.0f, {1, 1, 1, 1}, 1.0f);
  f.stream().emit({0, 0, 0}, {0, 0, 0}, 0.5f, {1, 1, 1, 1}, -1.0f);
  f.stream().emit({0, 0, 0}, {0, INFINITY, 0}, 0.5f, {1, 1, 1, 1}, 1.0f);
  EXPECT_EQ(f.stream().livingCount(), 0);
}

TEST(ParticleStream, TheFrameDrawsItsParticlesAsSoftPuffs) {
  Fixture f;
  f.stream().emit({0, 1, 0}, {0, 0, 0}, 0.5f, {0.6f, 0.5f, 0.4f, 0.6f}, 2.0f);
  f.stream().emit({1, 1, 0}, {0, 0, 0}, 0.5f, {0.6f, 0.5f, 0.4f, 0.6f}, 2.0f);
  f.seconds(0.5);
  render::SceneCollector collector(f.engine().service<render::SceneMeshes>());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  // One entry for the stream, not one a particle; both puffs are inside it.
  ASSERT_EQ(frame.particles.size(), 1u);
  EXPECT_EQ(frame.particles[0].style, render::ParticleStyle::Soft);
  EXPECT_EQ(frame.particles[0].particles.size(), 2u);
}

}  // namespace
}  // namespace rw
