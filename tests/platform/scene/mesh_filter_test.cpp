// Meshes made dense enough to dent, and the MeshFilter that gives an object
// its own copy on the first write while the renderer draws whatever it holds.

#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/mesh/mesh_shaping.h"
#include "platform/mesh/primitives.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_view.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

using render::Vertex;

// Each undirected edge, by its rounded ends, with how many triangles use it.
std::map<std::tuple<int, int, int, int, int, int>, int> edgeUses(const std::vector<Vertex>& mesh) {
  // Rounds to a ten-thousandth of a unit, so corners that differ only by float error get the same
  // key: 0.56 becomes 5600. Corners closer together than that would run into one.
  const auto key = [](glm::vec3 p) {
    return std::make_tuple(int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f)));
  };
  std::map<std::tuple<int, int, int, int, int, int>, int> uses;
  // The mesh is a plain list with three vertices a triangle and no indices. The bound i + 2 leaves
  // out an unfinished triangle at the end.
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      auto a = key(mesh[i + e].position), b = key(mesh[i + (e + 1) % 3].position);
      // Neighbouring triangles run along their common edge in opposite directions. Ordering the
      // ends makes both count towards one entry, which then reaches 2 in a closed mesh.
      if (b < a) std::swap(a, b);
      ++uses[std::tuple_cat(a, b)];
    }
  }
  return uses;
}

// Diagonals count as well as the sides of the cells, so a square cell of 0.1 gives about 0.141.
float longestEdge(const std::vector<Vertex>& mesh) {
  float longest = 0.0f;
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    for (int e = 0; e < 3; ++e)
      longest = std::max(longest, glm::distance(mesh[i + e].position, mesh[i + (e + 1) % 3].position));
  }
  return longest;
}

// Compares the normal from the winding with the one stored at the triangle's first vertex. It does
// not look at where the mesh's middle is. A triangle without area has a zero cross product and so
// fails too.
bool outwardFacing(const std::vector<Vertex>& mesh) {
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    const glm::vec3 face = glm::cross(mesh[i + 1].position - mesh[i].position, mesh[i + 2].position - mesh[i].position);
    if (glm::dot(face, mesh[i].normal) <= 0.0f) return false;
  }
  return true;
}

// A box has two faces for each pair of axes, and a cell is two triangles of three vertices, which
// gives the factor 12. Cell counts round up: 1.76 / 0.1 gives 18 and 0.56 / 0.1 gives 6, so the
// first row is 12 * (108 + 222 + 666) = 11952 vertices.
TEST(MeshShaping, GridBoxesAreClosedOutwardAndFineEnough) {
  struct Row {
    glm::vec3 size;
    float cell;
    size_t vertices;
  };
  const Row rows[] = {
      {{1.76f, 0.56f, 3.7f}, 0.1f, 12 * (18 * 6 + 6 * 37 + 37 * 18)},
      {{1.0f, 1.0f, 1.0f}, 0.0f, 36},   // no cell size: one cell a face, as the plain box
      {{2.0f, 0.3f, 0.3f}, 0.15f, 12 * (14 * 2 + 2 * 2 + 2 * 14)},
      {{0.5f, 0.5f, 0.5f}, 1.0f, 36},   // cells larger than the box
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.size.x << "x" << row.size.y << "x" << row.size.z << " / " << row.cell);
    const auto mesh = render::gridBox(row.size, row.cell);
    EXPECT_EQ(mesh.size(), row.vertices);
    const render::Aabb box = render::boundsOf(mesh);
    EXPECT_NEAR(box.size().x, row.size.x, 1e-5f);
    EXPECT_NEAR(box.size().y, row.size.y, 1e-5f);
    EXPECT_NEAR(box.size().z, row.size.z, 1e-5f);
    EXPECT_NEAR(glm::length(box.center()), 0.0f, 1e-5f);
    // A cell size of 0 sets no limit, so there is no length to hold the edges to.
    if (row.cell > 0.0f) {
      // The cell size bounds a cell's sides, and the triangles' diagonals may be longer by the
      // square root of 2.
      EXPECT_LE(longestEdge(mesh), row.cell * std::sqrt(2.0f) + 1e-4f);
    }
    EXPECT_TRUE(outwardFacing(mesh));
    // Had two faces cut their common edge into different pieces, those pieces would not match and
    // would be used once instead of twice.
    for (const auto& [edge, uses] : edgeUses(mesh)) ASSERT_EQ(uses, 2) << "an edge open or split unevenly";
  }
}

TEST(MeshShaping, SubdividedMeshesStayClosedAndKeepTheirShape) {
  const auto ramp = render::stretched(render::primitives::ramp(), {1.8f, 0.5f, 1.2f});
  const auto fine = render::subdivided(ramp, 0.1f);
  // Stricter than for the grid box: the cell size here limits the slanting edges as well, with no
  // allowance for a diagonal.
  EXPECT_LE(longestEdge(fine), 0.1f + 1e-4f);
  EXPECT_TRUE(outwardFacing(fine));
  for (const auto& [edge, uses] : edgeUses(fine)) ASSERT_EQ(uses, 2);
  // Cutting triangles up may add points but must not move the outline, so both corners of the
  // bounds are compared.
  const render::Aabb before = render::boundsOf(ramp), after = render::boundsOf(fine);
  EXPECT_NEAR(glm::distance(before.min, after.min), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(before.max, after.max), 0.0f, 1e-5f);
  EXPECT_EQ(render::subdivided(ramp, 0.0f).size(), ramp.size()) << "no cell size: as it was";
  // An edge of 1.8 at this cell size would want 1.8 million pieces. The result may hold at most
  // 256 * 256 = 65536 times the vertices put in.
  EXPECT_LE(render::subdivided(ramp, 1e-6f).size(), ramp.size() * 256 * 256) << "cells too fine are capped";
}

// Left and Right have the same size and cell size and differ only in colour and place, so they can
// share one shaped mesh. Plain has no MeshFilter and shows what the renderer does without one.
constexpr const char* kScene = R"({
  "scene": "Panels",
  "objects": [
    { "name": "Eye", "position": [0, 2, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Left", "position": [-2, 1, 0], "components": [
        { "type": "MeshRenderer", "color": [0.8, 0.1, 0.1, 1] },
        { "type": "MeshFilter", "size": [1.8, 0.6, 3.6], "cellSize": 0.1 } ] },
    { "name": "Right", "position": [2, 1, 0], "components": [
        { "type": "MeshRenderer", "color": [0.1, 0.1, 0.8, 1] },
        { "type": "MeshFilter", "size": [1.8, 0.6, 3.6], "cellSize": 0.1 } ] },
    { "name": "Plain", "position": [0, 1, 4], "components": [ { "type": "MeshRenderer" } ] }
  ]
})";

struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    content.addScene("panels.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    if (!host->boot("Panels", &error)) ADD_FAILURE() << error;
  }
  Engine& engine() { return host->engine(); }
  render::SceneMeshes& meshes() { return engine().service<render::SceneMeshes>(); }
  // The path must name a living object that has a MeshFilter, as neither pointer is checked. The
  // reference is good only as long as that object.
  MeshFilter& filter(const char* path) { return *engine().findByPath(path)->getComponent<MeshFilter>(); }
  // Points into the frame passed in, so the result must be fetched again once that frame is
  // collected anew. Null means the object was not drawn.
  const render::MeshDrawItem* drawn(const render::SceneFrame& frame, const char* name) {
    for (const auto& item : frame.meshes) {
      if (item.object->name() == name) return &item;
    }
    return nullptr;
  }
};

TEST(MeshFilter, ObjectsShareTheShapedMeshUntilOneWritesItsOwn) {
  Fixture f;
  MeshFilter& left = f.filter("/Left");
  MeshFilter& right = f.filter("/Right");
  EXPECT_EQ(left.mesh(), right.mesh()) << "the same model, one mesh";
  EXPECT_FALSE(left.hasOwnMesh());
  // 1.8, 0.6 and 3.6 at 0.1 are 18, 6 and 36 cells, so 12 * (108 + 216 + 648) = 11664 vertices.
  EXPECT_EQ(left.vertexCount(), size_t(12 * (18 * 6 + 6 * 36 + 36 * 18)));
  EXPECT_NEAR(left.bounds().size().z, 3.6f, 1e-5f) << "the size is in the vertices";

  std::vector<glm::vec3> dented = left.vertices();
  for (glm::vec3& v : dented) {
    // Rows lie 0.1 apart, so the limit of 1.75 picks the vertices at 1.8 and leaves those at 1.7.
    // The picked ones move to 1.5, which makes the row at 1.7 the foremost.
    if (v.z > 1.75f) v.z -= 0.3f;  // the front face, 0.1 behind the next row
  }
  // The first write is what parts Left from the shared mesh: it gets a mesh id of its own, and
  // Right keeps the old one.
  left.setVertices(dented);
  EXPECT_TRUE(left.hasOwnMesh());
  EXPECT_FALSE(right.hasOwnMesh());
  EXPECT_NE(left.mesh(), right.mesh());
  EXPECT_EQ(left.vertices(), dented);
  EXPECT_NEAR(right.bounds().max.z, 1.8f, 1e-5f) << "the other object is not dented with it";
  EXPECT_NEAR(left.bounds().max.z, 1.8f, 1e-5f) << "bounds wait for recalculateBounds";
  // Bounds are not worked out on a write. Until this call they still say 1.8, and code that
  // reshapes a mesh has to ask for them itself.
  left.recalculateBounds();
  EXPECT_NEAR(left.bounds().max.z, 1.7f, 1e-5f);
}

TEST(MeshFilter, AWriteOfTheWrongLengthIsRefusedWithALogLine) {
  Fixture f;
  MeshFilter& left = f.filter("/Left");
  const auto before = left.vertices();
  // Three vertices against the 11664 the mesh holds. A write may move vertices but not change how
  // many there are, and a refused one leaves the old positions whole.
  left.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(left.vertices(), before);
  bool logged = false;
  // The line has to carry the object's path, so that whoever reads the log can tell which filter
  // was written wrongly.
  for (const auto& line : runLog().lines()) logged |= line.find("/Left: MeshFilter takes") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(MeshFilter, TheRendererDrawsTheFilterMeshAndShadesAWrittenOneByItsShape) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  MeshFilter& left = f.filter("/Left");
  render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  const render::MeshDrawItem* item = f.drawn(frame, "Left");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mesh, left.mesh());
  EXPECT_FALSE(item->material.faceted);
  // The shared id and its revision are read before the write, because afterwards left.mesh() names
  // another mesh.
  const render::MeshId shared = left.mesh();
  const uint64_t sharedRevision = f.meshes().library().revision(shared);

  // Writing back the same positions still counts as a write: Left gets its own copy and is drawn
  // faceted, though its shape has not changed.
  left.setVertices(left.vertices());
  frame = collector.collect(f.engine(), 16.0f / 9.0f);
  // Collecting replaced the frame, so the earlier item pointer must not be used any more.
  item = f.drawn(frame, "Left");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mesh, left.mesh());
  EXPECT_TRUE(item->material.faceted);
  EXPECT_FALSE(f.drawn(frame, "Right")->material.faceted);
  EXPECT_FALSE(f.drawn(frame, "Plain")->material.faceted);

  // The renderer uploads a mesh again only when its revision moves.
  const uint64_t written = f.meshes().library().revision(left.mesh());
  // Two frames without a write must leave both revisions alone, or the mesh would be uploaded
  // again for nothing.
  f.host->frame();
  f.host->frame();
  EXPECT_EQ(f.meshes().library().revision(left.mesh()), written);
  EXPECT_EQ(f.meshes().library().revision(shared), sharedRevision);
  // A second write goes into the copy that is already there: same id, revision up by exactly one.
  left.setVertices(left.vertices());
  EXPECT_EQ(f.meshes().library().revision(left.mesh()), written + 1);
}

TEST(MeshFilter, AnObjectsOwnCopyGoesWithIt) {
  Fixture f;
  MeshFilter& left = f.filter("/Left");
  left.setVertices(left.vertices());
  // The id is kept in a local because the filter is gone after destroy, and left with it.
  const render::MeshId own = left.mesh();
  f.engine().destroy(*f.engine().findByPath("/Left"));
  // The copy is looked for only after another frame, so a destroy that finishes its work during
  // the frame passes too. An id whose mesh is gone reads as an empty list.
  f.host->frame();
  EXPECT_TRUE(f.meshes().vertices(own).empty());
}

TEST(MeshFilter, ContentProblemsNameTheSetting) {
  Fixture f;
  GameObject& bare = f.engine().createObject("Bare");
  auto* filter = bare.addComponent<MeshFilter>();
  // Three faults at once: no MeshRenderer beside the filter, a size with no height, and cells of
  // 0.001, a thousand to a metre. The checks below also fix the order in which they are reported.
  filter->size = {1, 0, 1};
  filter->cellSize = 0.001f;
  std::vector<std::string> problems;
  filter->checkContent(problems);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("needs a MeshRenderer"), std::string::npos);
  EXPECT_NE(problems[1].find("size"), std::string::npos);
  EXPECT_NE(problems[2].find("cellSize"), std::string::npos);
  EXPECT_TRUE(filter->vertices().empty()) << "nothing to shape";
  // With no mesh there are no vertices, and an empty write has to come back without trouble.
  // Returning from it is the whole check.
  filter->setVertices({});
}

}  // namespace
}  // namespace rw
