// Skid marks: one see-through mesh of ribbon segments laid along trails,
// kept in a ring and faded out with age.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/skid_marks.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// Boots a small scene with a real host and checks the skid marks from two sides: the count of
// living segments and the vertices of the mesh their renderer draws. A test lays points with
// extend(), which changes the count at once, then runs frames, which age the marks, before it
// looks at the mesh. The ring of 8 and the life of 10 seconds are small enough for a dozen steps
// to overflow the one and a few hundred frames to outlast the other.
constexpr const char* kScene = R"({
  "scene": "Marks",
  "objects": [
    { "name": "Eye", "position": [0, 10, -20], "rotation": [25, 0, 0], "components": [ { "type": "Camera" } ] },
    { "name": "SkidMarks", "components": [
      { "type": "MeshRenderer", "mesh": "plane", "color": [1, 1, 1, 0.99] },
      { "type": "SkidMarks", "capacity": 8, "lifetimeSeconds": 10, "fadeSeconds": 4, "minStep": 0.5 } ] }
  ]
})";

// The content is declared before the host built from it, so the host is destroyed first.
struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    content.addScene("marks.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    // A constructor cannot use the ASSERT macros, which return early, so a failed boot is recorded
    // and the test runs on.
    if (!host->boot("Marks", &error)) ADD_FAILURE() << error;
  }
  Engine& engine() { return host->engine(); }
  SkidMarks& marks() { return *engine().findByPath("/SkidMarks")->getComponent<SkidMarks>(); }
  // Asks for the renderer's own mesh instance, not the shared plane. The reference leads into the
  // mesh store, so copy a value that must be compared across frames.
  const std::vector<render::Vertex>& mesh() {
    auto& meshes = engine().service<render::SceneMeshes>();
    return meshes.vertices(meshes.instance(*engine().findByPath("/SkidMarks")->getComponent<MeshRenderer>()));
  }
  void seconds(double s) {
    // Adding a half before the cut to int keeps the last frame when the product falls a hair
    // short: 1/60 s runs one frame, 2.5 s runs 150.
    for (int i = 0; i < int(s * 60.0 + 0.5); ++i) engine().frame(1.0 / 60.0);
  }
  // Lays `count` one-metre steps of trail 0 along +z from z = `from`.
  void slide(int count, float from = 0.0f, float strength = 1.0f) {
    // Runs to `count` inclusive because n segments need n + 1 points: slide(3) lays points at z 0,
    // 1, 2 and 3.
    for (int i = 0; i <= count; ++i) marks().extend(0, {0.0f, 0.0f, from + float(i)}, {0, 1, 0}, strength);
  }
};

TEST(SkidMarks, ShowNothingUntilATyreSlides) {
  Fixture f;
  f.seconds(0.1);
  EXPECT_EQ(f.marks().livingSegments(), 0);
  EXPECT_TRUE(f.mesh().empty()) << "the plane the renderer names must never show";
}

TEST(SkidMarks, ATrailLaysOneSegmentPerStepAsTwoTrianglesJustOverTheGround) {
  Fixture f;
  f.slide(3);
  f.seconds(1.0 / 60.0);
  EXPECT_EQ(f.marks().livingSegments(), 3);
  const auto& vertices = f.mesh();
  // Three segments of two triangles, three vertices each and none shared. The assert guards the
  // indexing further down.
  ASSERT_EQ(vertices.size(), 18u);
  for (const render::Vertex& v : vertices) {
    EXPECT_NEAR(v.position.y, f.marks().lift, 1e-5f);
    // The trail runs along z at x = 0, so each vertex lies half a width to one side.
    EXPECT_NEAR(std::abs(v.position.x), f.marks().width / 2, 1e-4f);
    EXPECT_GT(v.color.a, 0.0f);
  }
  // Seen from above, so the renderer's back-face culling keeps them.
  const glm::vec3 n =
      glm::cross(vertices[1].position - vertices[0].position, vertices[2].position - vertices[0].position);
  EXPECT_GT(n.y, 0.0f);
}

TEST(SkidMarks, StepsShorterThanMinStepLayNothingAndALiftStartsANewMark) {
  Fixture f;
  // The last point is at z = 0.36, still under the 0.5 minStep even when measured from the first
  // one.
  for (int i = 0; i < 10; ++i) f.marks().extend(0, {0.0f, 0.0f, 0.04f * float(i)}, {0, 1, 0}, 1.0f);
  EXPECT_EQ(f.marks().livingSegments(), 0);
  f.slide(2);
  // The next point is 1.5 m past the end of the trail, more than minStep, so without this lift it
  // would be due a segment.
  f.marks().liftTrail(0);
  f.marks().extend(0, {0.0f, 0.0f, 3.5f}, {0, 1, 0}, 1.0f);  // only starts the new mark
  EXPECT_EQ(f.marks().livingSegments(), 2);
  // A jump of many metres (a car set down elsewhere) is never drawn across.
  f.marks().extend(0, {0.0f, 0.0f, 40.0f}, {0, 1, 0}, 1.0f);
  EXPECT_EQ(f.marks().livingSegments(), 2);
}

TEST(SkidMarks, TheRingKeepsTheNewestSegmentsWhenFull) {
  Fixture f;
  // Twelve segments go into eight places, so those from z = 0 to 4 are overwritten and 4 to 12
  // remain.
  f.slide(12);  // capacity 8
  f.seconds(1.0 / 60.0);
  EXPECT_EQ(f.marks().livingSegments(), 8);
  float lowest = 1e9f;
  for (const render::Vertex& v : f.mesh()) lowest = std::min(lowest, v.position.z);
  EXPECT_NEAR(lowest, 4.0f, 1e-4f) << "the four oldest metres were given up";
}

TEST(SkidMarks, FadeOverTheEndOfTheirLifeAndThenGo) {
  Fixture f;
  f.slide(2, 0.0f, 1.0f);
  f.seconds(1.0);
  const float fresh = f.mesh().at(0).color.a;
  // The fade fills the last 4 of the 10 seconds, so it starts at 6 s and a mark 1 s old has its
  // full alpha.
  EXPECT_NEAR(fresh, f.marks().color.a, 1e-4f);
  f.seconds(7.0);  // 8 s old: 2 s of the 4 s fade left
  EXPECT_NEAR(f.mesh().at(0).color.a, fresh * 0.5f, 0.05f);
  // Brings the age to 10.5 s, past the lifetime.
  f.seconds(2.5);
  EXPECT_EQ(f.marks().livingSegments(), 0);
  EXPECT_TRUE(f.mesh().empty());
}

TEST(SkidMarks, AFaintSlideLaysAFainterMark) {
  Fixture f;
  f.slide(1, 0.0f, 0.25f);
  f.seconds(1.0 / 60.0);
  EXPECT_NEAR(f.mesh().at(0).color.a, 0.25f * f.marks().color.a, 1e-4f);
}

TEST(SkidMarks, AllMarksAreOneDrawOfTheSeeThroughPass) {
  Fixture f;
  f.slide(6);
  // A second trail beside the first, so that one draw for each trail would be counted as two.
  for (int i = 0; i <= 6; ++i) f.marks().extend(1, {2.0f, 0.0f, float(i)}, {0, 1, 0}, 1.0f);
  f.seconds(1.0 / 60.0);
  render::SceneCollector collector(f.engine().service<render::SceneMeshes>());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  int draws = 0;
  for (const auto& item : frame.meshes) {
    if (item.object->name() != "SkidMarks") continue;
    ++draws;
    EXPECT_LT(item.material.tint.a, 1.0f);
  }
  EXPECT_EQ(draws, 1);
}

}  // namespace
}  // namespace rw
