// What a frame of the scene draws, worked out headless: the camera, culling,
// shadows and particle bursts.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/burst_particles.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// The camera looks along +z from z = -10. Boxes are 1 m: the platform, scaled to 2 high at y 1,
// has its top at y 2, where the crate's bottom rests; Flying has its bottom at y 3. Deeper has the
// highest depth but starts inactive, and Unknown names a mesh that cannot be had.
constexpr const char* kScene = R"({
  "scene": "Collect",
  "objects": [
    { "name": "Main", "position": [0, 2, -10],
      "components": [ { "type": "Camera", "depth": 2, "farClip": 300 } ] },
    { "name": "Deeper", "active": false, "components": [ { "type": "Camera", "depth": 9 } ] },
    { "name": "Behind", "position": [0, 2, -30], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "Near", "position": [0, 1, 0], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "SmallFar", "position": [0, 1, 40], "layer": 5, "components": [ { "type": "MeshRenderer" } ] },
    { "name": "SmallNear", "position": [0, 1, 5], "layer": 5, "components": [ { "type": "MeshRenderer" } ] },
    { "name": "PastFarClip", "position": [0, 1, 400], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "Platform", "position": [6, 1, 10], "scale": [4, 2, 4], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "Crate", "position": [6, 2.5, 10], "components": [ { "type": "MeshRenderer", "castShadow": true } ] },
    { "name": "Flying", "position": [-6, 3.5, 10], "components": [ { "type": "MeshRenderer", "castShadow": true } ] },
    { "name": "Unknown", "components": [ { "type": "MeshRenderer", "mesh": "meshes/../../secret.obj" } ] },
    { "name": "Burst", "position": [0, 1, 8],
      "components": [ { "type": "ParticleBurst", "count": 30, "lifetime": 1, "playOnAwake": false } ] }
  ]
})";

struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    content.addScene("collect.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    if (!host->boot("Collect", &error)) ADD_FAILURE() << error;
  }
  Engine& engine() { return host->engine(); }
  render::SceneMeshes& meshes() { return engine().service<render::SceneMeshes>(); }
  // The path must exist, as the pointer is not checked.
  GameObject& object(const char* path) { return *engine().findByPath(path); }
};

// Sorted by name, so that tests can compare lists without relying on the order in which a frame
// holds its items.
std::vector<std::string> drawnNames(const render::SceneFrame& frame) {
  std::vector<std::string> names;
  for (const auto& item : frame.meshes) names.push_back(item.object->name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SceneCollector, ShowsTheEnabledCameraWithTheHighestDepthOnAnActiveObject) {
  Fixture f;
  EXPECT_EQ(&render::activeCamera(f.engine())->gameObject(), &f.object("/Main"));
  // Walks through the rule a step at a time: an active object with depth 9 beats depth 2, a
  // disabled camera loses its turn although its object is active, and with Main inactive too
  // nothing is left to show.
  f.object("/Deeper").setActive(true);
  EXPECT_EQ(&render::activeCamera(f.engine())->gameObject(), &f.object("/Deeper"));
  f.object("/Deeper").getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(&render::activeCamera(f.engine())->gameObject(), &f.object("/Main"));
  f.object("/Main").setActive(false);
  EXPECT_EQ(render::activeCamera(f.engine()), nullptr);
  // Without a camera the collector still returns a frame, an empty one, so a caller must look at
  // hasCamera first.
  render::SceneCollector collector(f.meshes());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.meshes.empty());
}

TEST(SceneCollector, LeavesOutWhatIsBehindPastTheFarClipOrPastItsLayersCullDistance) {
  Fixture f;
  // The camera stands at z = -10, so on layer 5 SmallNear at z = 5 is about 15 m away and stays,
  // while SmallFar at z = 40 is about 50 m away and goes.
  f.object("/Main").getComponent<Camera>()->layerCullDistances[5] = 20;
  render::SceneCollector collector(f.meshes());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(drawnNames(frame), (std::vector<std::string>{"Crate", "Flying", "Near", "Platform", "SmallNear"}));
  // Unknown is missing from the drawn names as well but is not counted here: having no mesh is not
  // the same as being culled.
  EXPECT_EQ(frame.culled, 3);  // Behind, SmallFar (layer 5 past 20 m), PastFarClip
  // The fog has to be complete by 285, short of the far clip at 300, so things fade out before
  // they are cut off.
  EXPECT_LE(frame.environment.fogEnd, 300.0f * 0.95f);
}

TEST(SceneCollector, LaysABlobShadowOnWhatCarriesTheCasterOrOnTheGround) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  // The checks below go by index and expect the shadows in the scene's order, Crate before Flying.
  ASSERT_EQ(frame.shadows.size(), 2u);
  // The crate rests on the platform's top (y 2); the flying box is 3 m over the ground.
  EXPECT_NEAR(frame.shadows[0].position.y, 2.0f, 1e-4f);
  EXPECT_NEAR(frame.shadows[0].position.x, 6.0f, 1e-4f);
  EXPECT_NEAR(frame.shadows[1].position.y, 0.0f, 0.03f);
  // The crate's bottom is 0 m over its shadow, the flying box's 3 m over its own.
  EXPECT_LT(frame.shadows[1].opacity, frame.shadows[0].opacity);  // fainter with height
}

TEST(SceneCollector, ABurstFliesFromWhereItPlayedAndIsGoneAfterItsLifetime) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  EXPECT_TRUE(collector.collect(f.engine(), 1.0f).particles.empty());  // not played yet
  // The burst has playOnAwake off, so this call is what launches it.
  f.object("/Burst").getComponent<ParticleBurst>()->Play();
  // The window collects every frame; the object moving on after the play leaves its sparks behind.
  render::SceneFrame frame;
  // The object is moved at the end of each turn, so the first picture is taken with it still at x
  // 0. From then on it stands at 50.
  for (int i = 0; i < 15; ++i) {
    f.host->frame();
    frame = collector.collect(f.engine(), 1.0f);
    f.object("/Burst").transform().setPosition({50, 1, 8});
  }
  ASSERT_EQ(frame.particles.size(), 1u);
  EXPECT_FALSE(frame.particles[0].particles.empty());
  // Sparks that followed their object would be around x = 50; those left at the launch stay near
  // 0.
  for (const auto& p : frame.particles[0].particles) EXPECT_LT(std::abs(p.position.x), 10.0f);
  // Paused: the same sparks, frozen.
  f.engine().clock().setTimeScale(0);
  f.host->frame();
  const render::SceneFrame frozen = collector.collect(f.engine(), 1.0f);
  ASSERT_EQ(frozen.particles.size(), 1u);
  // Both pictures are collected after the same paused frame, so this also shows that collecting
  // does not itself move the sparks.
  EXPECT_EQ(frozen.particles[0].particles.front().position, collector.collect(f.engine(), 1.0f).particles[0].particles.front().position);
  f.engine().clock().setTimeScale(1);
  // These frames come on top of the 15 before the pause, to take the burst past its lifetime of 1.
  for (int i = 0; i < 60; ++i) f.host->frame();
  EXPECT_TRUE(collector.collect(f.engine(), 1.0f).particles.empty());
}

// The particles are worked out from settings, origin, seed and age alone. That is why a burst can
// be drawn at a given age without keeping or stepping its particles.
TEST(BurstParticles, TheSameSeedAndAgeGiveTheSameParticles) {
  const render::BurstSettings settings;
  std::vector<render::Particle> a, b, other;
  render::burstParticles(settings, {0, 0, 0}, 7, 0.3f, a);
  render::burstParticles(settings, {0, 0, 0}, 7, 0.3f, b);
  render::burstParticles(settings, {0, 0, 0}, 8, 0.3f, other);
  ASSERT_EQ(a.size(), size_t(settings.count));
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // Looks only at the first particle; one that differs is enough to show that the seed matters.
  EXPECT_NE(a[0].position, other[0].position);
}

TEST(BurstParticles, DrawsNothingForSettingsThatMakeNoBurst) {
  struct Case {
    const char* what;
    render::BurstSettings settings;
    float age;
    size_t expected;
  };
  render::BurstSettings many;
  // Far more than a burst may hold. The count is cut to kMaxBurstParticles and the burst still
  // drawn, not refused.
  many.count = 100000;
  const Case cases[] = {
      {"before the launch", {}, -0.1f, 0},
      {"after the lifetime", {}, 1.2f, 0},
      {"no count", {0, {1, 1, 1, 1}, 6, 1.2f, 0.25f}, 0.1f, 0},
      {"negative size", {24, {1, 1, 1, 1}, 6, 1.2f, -1}, 0.1f, 0},
      {"not a number of seconds", {}, NAN, 0},
      {"a huge count is capped", many, 0.1f, size_t(render::kMaxBurstParticles)},
  };
  // The age that is not a number needs care: comparisons with NaN are false, so a test for too
  // young or too old would let it through unless written to fail on it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<render::Particle> out;
    render::burstParticles(c.settings, {0, 0, 0}, 1, c.age, out);
    EXPECT_EQ(out.size(), c.expected);
  }
}

TEST(SceneMeshes, ResolvesShapesAndContentFilesAndRefusesPathsOutsideTheContent) {
  Fixture f;
  render::SceneMeshes& meshes = f.meshes();
  // Asking twice for a name gives the same id, so objects with the same shape share one mesh.
  EXPECT_EQ(meshes.shared("box"), meshes.shared("box"));
  EXPECT_NE(meshes.shared("capsule"), render::kNoMesh);
  const render::Aabb capsule = meshes.library().bounds(meshes.shared("capsule"));
  EXPECT_NEAR(capsule.size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(capsule.size().x, 0.5f, 1e-3f);
  // Four ways to miss: a word that is no shape name, a file that is not there, an absolute path,
  // and a path that climbs out of the content with "..". They get the same answer, kNoMesh, and no
  // exception.
  for (const char* bad : {"cube", "meshes/none.obj", "/etc/passwd.obj", "meshes/../../secret.obj"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(meshes.shared(bad), render::kNoMesh);
  }
  // The scene's own bad reference was logged once when it was first drawn or asked for.
  meshes.shared("meshes/../../secret.obj");
  int lines = 0;
  // The comparison adds 1 for a line that names the file and 0 otherwise. By now the path has been
  // asked for twice in this test alone, and still only one line may be there.
  for (const auto& line : runLog().lines()) lines += line.find("secret.obj") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(SceneMeshes, AReshapedCopyChangesOnlyItsRendererAndGoesWithItsObject) {
  Fixture f;
  render::SceneMeshes& meshes = f.meshes();
  const MeshRenderer& crate = *f.object("/Crate").getComponent<MeshRenderer>();
  const MeshRenderer& near = *f.object("/Near").getComponent<MeshRenderer>();
  // The first call makes the crate's own copy and later ones return it, so calling it again does
  // not lose a shape already written. From then on meshOf gives the copy for the crate, while Near
  // still gets the shared box.
  const render::MeshId own = meshes.instance(crate);
  EXPECT_EQ(meshes.instance(crate), own);
  EXPECT_EQ(meshes.meshOf(crate), own);
  EXPECT_EQ(meshes.meshOf(near), meshes.shared("box"));
  // Works on a copy of the vertices, so the library sees the dent only through setVertices, which
  // is also what moves the revision.
  std::vector<render::Vertex> dented = meshes.vertices(own);
  dented[0].position.y -= 0.3f;
  const uint64_t before = meshes.library().revision(own);
  meshes.setVertices(own, dented);
  EXPECT_GT(meshes.library().revision(own), before);  // the renderer uploads it again
  // Vertex 0 of the shared box must still be where it was, or the dent would show on the other
  // boxes in the scene.
  EXPECT_NE(meshes.vertices(own)[0].position, meshes.vertices(meshes.shared("box"))[0].position);
  // The crate reference is dead after this, so the check below uses only the saved id. The frame
  // in between lets the object's removal finish before its mesh is looked for.
  f.engine().destroy(f.object("/Crate"));
  f.host->frame();
  EXPECT_TRUE(meshes.vertices(own).empty());
}

}  // namespace
}  // namespace rw
