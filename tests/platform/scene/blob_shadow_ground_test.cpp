// Blob shadows lie on the land's own surface under the thing that casts
// them, tilted with it. They used to lie on the top of the land mesh's
// bounding box, so on raised land a car's shadow floated metres over the
// ground (or was dropped, the box top being above the car).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/static_batches.h"
#include "platform/scene/surface_heights.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A slope up +x, folded into a valley along z = 0: planar on every triangle of
// its 20 m grid, so the ground under any point is known exactly.
float groundAt(float x, float z) { return 0.25f * x + 0.1f * std::abs(z); }
// The slope rises 0.25 per metre of x and 0.1 per metre away from z = 0, so the normal is minus
// those two gradients with 1 for y, then normalized. The z part changes sign across the fold. A
// point with z exactly 0 would get the negative side's normal, so the spots keep off that line.
glm::vec3 groundNormalAt(float z) { return glm::normalize(glm::vec3(-0.25f, 1.0f, z > 0 ? -0.1f : 0.1f)); }

// Writes the land as OBJ text: 11 by 11 vertices, row after row in z, then two triangles a cell.
// With cells of 20 m from -100, the row j = 5 falls on z = 0, so the fold runs along triangle
// edges and no triangle bends across it.
std::string slopeObj() {
  std::ostringstream obj;
  const int n = 10;  // cells a side, 20 m each, from -100 to 100
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float x = -100.0f + 20.0f * float(i), z = -100.0f + 20.0f * float(j);
      obj << "v " << x << " " << groundAt(x, z) << " " << z << "\n";
    }
  // OBJ counts vertices from 1, hence the + 1: at(0, 0) is 1 and at(10, 10) is 121. The order must
  // match the loops above, x fastest.
  const auto at = [&](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Both triangles go round so that their cross product points up +y. Swapping two corners
      // would turn that half of the cell face down.
      obj << "f " << at(i, j) << " " << at(i, j + 1) << " " << at(i + 1, j + 1) << "\n";
      obj << "f " << at(i, j) << " " << at(i + 1, j + 1) << " " << at(i + 1, j) << "\n";
    }
  return obj.str();
}

struct Spot {
  float x, z;
};
// Spots lie on both sides of the fold and inside the 100 m half width. No two share x and z, which
// lets a shadow be matched to its crate by position alone.
constexpr Spot kSpots[] = {{-70, -55}, {-23, 7}, {0, -1.5f}, {31, 44}, {64, -12}, {88, 91}};
// Must clear the slope under a box 1 m wide: from centre to corner the land rises at most 0.5 *
// 0.25 + 0.5 * 0.1 = 0.175, less than 0.3, so no crate cuts into the land.
constexpr float kHover = 0.3f;  // each crate's bottom over the ground

std::string slopeScene() {
  std::string objects = R"(
    { "name": "Look", "components": [ { "type": "SceneLook", "ground": false } ] },
    { "name": "Eye", "position": [0, 80, -160], "rotation": [25, 0, 0],
      "components": [ { "type": "Camera", "farClip": 1000 } ] },
    { "name": "Land", "components": [ { "type": "MeshRenderer", "mesh": "meshes/slope.obj" } ] })";
  int n = 0;
  for (const Spot& s : kSpots) {
    // The height is that of the crate's centre: ground, plus the hover, plus half the box. At
    // (-70, -55) the ground is -17.5 + 5.5 = -12, so the crate stands at -11.2. The leading comma
    // relies on the three objects already in the list.
    objects += R"(, { "name": "Crate)" + std::to_string(++n) + R"(", "position": [)" + std::to_string(s.x) + ", " +
               std::to_string(groundAt(s.x, s.z) + kHover + 0.5f) + ", " + std::to_string(s.z) +
               R"(], "components": [ { "type": "MeshRenderer", "castShadow": true } ] })";
  }
  return R"({ "scene": "Slope", "objects": [)" + objects + "] }";
}

// The content is declared before the host, so it is destroyed after it. The mesh and the scene
// have to be written before boot, which looks the scene up by its name.
struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    std::filesystem::create_directories(content.dir() / "meshes");
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the host starts.
    std::ofstream(content.dir() / "meshes" / "slope.obj") << slopeObj();
    content.addScene("slope.json", slopeScene());
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    // An ASSERT macro returns from its function and cannot be used in a constructor. ADD_FAILURE
    // marks the test failed and lets it run on.
    if (!host->boot("Slope", &error)) ADD_FAILURE() << error;
  }
  render::SceneMeshes& meshes() { return host->engine().service<render::SceneMeshes>(); }
};

// Equal counts plus a match for each spot mean one shadow a crate. The ASSERTs leave only this
// helper, not the test that called it.
void expectShadowsOnTheSlope(const render::SceneFrame& frame) {
  ASSERT_EQ(frame.shadows.size(), std::size(kSpots));
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(::testing::Message() << "crate at " << s.x << ", " << s.z);
    const render::ShadowItem* found = nullptr;
    for (const render::ShadowItem& shadow : frame.shadows)
      if (std::abs(shadow.position.x - s.x) < 0.01f && std::abs(shadow.position.z - s.z) < 0.01f) found = &shadow;
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->position.y, groundAt(s.x, s.z), 0.03f);
    // 0.9999 allows about 0.8 degrees. The normals on the two sides of the fold have a dot product
    // of about 0.981, so taking the wrong side fails here.
    EXPECT_GT(glm::dot(found->groundNormal, groundNormalAt(s.z)), 0.9999f);
  }
}

// The land's box tops out at 25 + 10 = 35, while the ground under the crate at (-70, -55) is at
// -12, so a shadow laid on the box would miss by 47 m.
TEST(BlobShadowOnLand, LiesOnTheGroundUnderTheCasterNotOnTheLandsBoundingBox) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  expectShadowsOnTheSlope(collector.collect(f.host->engine(), 16.0f / 9.0f));
}

TEST(BlobShadowOnLand, LiesOnTheGroundTooWhenTheLandAndCratesAreBatched) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  collector.setStaticBatching(true);
  render::SceneFrame frame;
  // Batches need the scene to hold still for some frames, so the same scene is collected
  // kSettleFrames + 2 times and the last frame is kept.
  for (int i = 0; i <= render::StaticBatches::kSettleFrames + 1; ++i) frame = collector.collect(f.host->engine(), 16.0f / 9.0f);
  // Without this check the test could pass with nothing batched and prove no more than the one
  // before it.
  ASSERT_GT(collector.staticBatches()->batches().size(), 0u);
  expectShadowsOnTheSlope(frame);
}

TEST(SurfaceHeights, SamplesOnlyMeshesPlacedUpright) {
  struct Case {
    const char* what;
    glm::mat4 model;
    bool upright;
  };
  const glm::mat4 id(1.0f);
  const Case cases[] = {
      {"as made", id, true},
      {"moved, turned about y and scaled", glm::scale(glm::rotate(glm::translate(id, {5, 2, -3}), 0.7f, {0, 1, 0}),
                                                      {2, 3, 0.5f}), true},
      {"mirrored in x", glm::scale(id, {-1, 1, 1}), true},
      {"tipped about x", glm::rotate(id, 0.1f, {1, 0, 0}), false},
      {"upside down", glm::scale(id, {1, -1, 1}), false},
  };
  // What counts is that the mesh's own y axis stays the world's y axis and points up. Turning
  // about y, uneven scale and a mirrored x keep that; a tip of 0.1 radians, under 6 degrees,
  // already breaks it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(render::SurfaceHeights::upright(c.model), c.upright);
  }
}

TEST(SurfaceHeights, AMovedTurnedOrMirroredMeshIsSampledWhereItLies) {
  Fixture f;
  render::SceneMeshes& meshes = f.meshes();
  const render::MeshId land = meshes.shared("meshes/slope.obj");
  ASSERT_NE(land, render::kNoMesh);
  render::SurfaceHeights heights;
  const glm::mat4 id(1.0f);
  const glm::mat4 placements[] = {
      glm::translate(id, {10, 5, -20}),
      glm::rotate(glm::translate(id, {-3, 0, 7}), 1.1f, {0, 1, 0}),
      glm::scale(glm::translate(id, {0, 1, 0}), {-1, 2, 1}),
  };
  for (const glm::mat4& model : placements) {
    for (const Spot& s : kSpots) {
      SCOPED_TRACE(::testing::Message() << s.x << ", " << s.z);
      // Takes the world spot back into the mesh's own space. The y put in is arbitrary: these
      // placements do not tilt, so local x and z do not depend on it.
      const glm::vec3 local = glm::vec3(glm::inverse(model) * glm::vec4(s.x, 0, s.z, 1));
      if (std::abs(local.x) > 99 || std::abs(local.z) > 99) continue;  // off the placed mesh
      // Ground height in the mesh's space, carried back by the placement. For the first placement
      // and the spot (-70, -55), local is (-80, -35), the ground there is -20 + 3.5 = -16.5, and
      // the lift of 5 makes -11.5.
      const float expected = (model * glm::vec4(local.x, groundAt(local.x, local.z), local.z, 1)).y;
      const auto hit = heights.under(meshes.library(), land, model, s.x, s.z, 1000.0f);
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(hit->height, expected, 1e-3f);
      // The mirrored placement reverses the triangles' winding, yet the normal must still point
      // up.
      EXPECT_GT(hit->normal.y, 0.0f);
      // The last argument is a ceiling on the height. Set 1 cm under the surface it leaves nothing
      // to find, since the land has one height at a point.
      EXPECT_FALSE(heights.under(meshes.library(), land, model, s.x, s.z, expected - 0.01f).has_value())
          << "nothing of it lies lower";
    }
  }
  EXPECT_FALSE(heights.under(meshes.library(), land, id, 150, 0, 1000).has_value()) << "off the mesh";
}

}  // namespace
}  // namespace rw
