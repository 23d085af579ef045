// Still scenery merged into batches draws what drawing each renderer on its
// own draws: the same objects, wherever the camera looks, as objects are
// switched off and on, move, are dented or carried by a body; and the
// batches really hold the still ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/scene/frustum.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/static_batches.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// A 12 x 12 field of posts 10 m apart in three colours, every other row on
// layer 8; a parked car (a body) with a wheel; a dentable panel; a glowing
// beacon; a mirrored crate.
std::string fieldScene() {
  std::string objects = R"(
    { "name": "Eye", "position": [0, 60, -80], "rotation": [35, 0, 0],
      "components": [ { "type": "Camera", "farClip": 400 } ] },
    { "name": "Car", "position": [3, 0.5, 3],
      "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "MeshRenderer" } ],
      "children": [ { "name": "Wheel", "position": [1, 0, 1], "components": [ { "type": "MeshRenderer", "mesh": "cylinder" } ] } ] },
    { "name": "Panel", "position": [-3, 0.5, 3],
      "components": [ { "type": "MeshRenderer" }, { "type": "MeshFilter", "size": [1, 0.2, 1], "cellSize": 0.25 } ] },
    { "name": "Beacon", "position": [0, 3, 0], "components": [ { "type": "MeshRenderer", "mesh": "sphere", "emissive": 1 } ] },
    { "name": "Mirrored", "position": [6, 1, -6], "scale": [-1, 1, 1], "components": [ { "type": "MeshRenderer", "castShadow": true } ] },
    { "name": "Field", "children": [)";
  const char* colours[] = {"[0.8, 0.2, 0.2, 1]", "[0.2, 0.7, 0.3, 1]", "[0.3, 0.3, 0.9, 1]"};
  for (int i = 0; i < 144; ++i) {
    const int x = i % 12, z = i / 12;
    objects += std::string(i ? "," : "") + R"({ "name": "Post)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(x * 10 - 55) + ", 1, " + std::to_string(z * 10 - 55) + R"(], "layer": )" +
               std::to_string(z % 2 ? 8 : 0) + R"(, "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "color": )" +
               colours[i % 3] + (i % 7 == 0 ? R"(, "castShadow": true)" : "") + " } ] }";
  }
  objects += "] }";
  return R"({ "scene": "Field", "objects": [)" + objects + "] }";
}

// Two rows of ground tiles with a surface picture each, laid by world position,
// and a row of road boxes with theirs laid in their own axes.
std::string picturedScene() {
  std::string objects = R"(
    { "name": "Eye", "position": [0, 40, -60], "rotation": [35, 0, 0],
      "components": [ { "type": "Camera", "farClip": 400 } ] },
    { "name": "Tiles", "children": [)";
  for (int i = 0; i < 36; ++i) {
    const char* kind = i < 12 ? "Grass" : i < 24 ? "Rock" : "Road";
    const std::string texture = i < 12 ? "textures/grass.png" : i < 24 ? "textures/rock.png" : "textures/road.png";
    objects += std::string(i ? "," : "") + R"({ "name": ")" + kind + std::to_string(i % 12) + R"(", "position": [)" +
               std::to_string((i % 12) * 8 - 44) + ", 0, " + std::to_string((i / 12) * 8 - 8) +
               R"(], "scale": [8, 0.2, 8], "components": [ { "type": "MeshRenderer", "mesh": "box", "texture": ")" + texture +
               R"(", "textureScale": [3, 3])" + (i >= 24 ? R"(, "textureMapping": "object")" : "") + " } ] }";
  }
  objects += "] }";
  return R"({ "scene": "Field", "objects": [)" + objects + "] }";
}

struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  std::unique_ptr<render::SceneCollector> batchedCollector, singleCollector;
  explicit Fixture(const std::string& scene = fieldScene()) {
    content.addScene("field.json", scene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    if (!host->boot("Field", &error)) ADD_FAILURE() << error;
    batchedCollector = std::make_unique<render::SceneCollector>(engine().service<render::SceneMeshes>());
    singleCollector = std::make_unique<render::SceneCollector>(engine().service<render::SceneMeshes>());
    batchedCollector->setStaticBatching(true);
  }
  Engine& engine() { return host->engine(); }
  GameObject& object(const char* path) { return *engine().findByPath(path); }
  render::SceneCollector& batched() { return *batchedCollector; }
  render::SceneCollector& single() { return *singleCollector; }
};

std::unique_ptr<Fixture> makeFixture() { return std::make_unique<Fixture>(); }

// The names of the objects a frame shows: its own draws and the members of its batches.
std::set<std::string> shown(const render::SceneFrame& frame, const render::SceneCollector& collector) {
  std::set<std::string> names;
  for (const auto& item : frame.meshes) {
    if (item.object) {
      names.insert(item.object->name());
      continue;
    }
    const render::StaticBatches* batches = collector.staticBatches();
    if (!batches) continue;
    for (const auto& b : batches->batches()) {
      if (b.mesh != item.mesh) continue;
      for (uint32_t index : b.members) names.insert(batches->members()[index].object->name());
    }
  }
  return names;
}

// The batches show every object drawing each renderer on its own shows, and
// the same shadows. They may draw more of a cell than is in view: whatever
// else they hold lies wholly out of view (clipped), never past its layer's
// cull distance.
void expectTheSameObjectsShown(Fixture& f, const char* what) {
  SCOPED_TRACE(what);
  const float aspect = 16.0f / 9.0f;
  render::SceneFrame withBatches;
  for (int i = 0; i <= render::StaticBatches::kSettleFrames + 1; ++i) withBatches = f.batched().collect(f.engine(), aspect);
  const render::SceneFrame alone = f.single().collect(f.engine(), aspect);
  const std::set<std::string> batchedNames = shown(withBatches, f.batched()), aloneNames = shown(alone, f.single());
  for (const std::string& name : aloneNames) EXPECT_TRUE(batchedNames.count(name)) << name << " is missing";
  const render::Frustum frustum(render::projectionMatrix(alone.camera, aspect) * render::viewMatrix(alone.camera));
  const Camera& camera = *f.object("/Eye").getComponent<Camera>();
  for (const auto& m : f.batched().staticBatches()->members()) {
    const std::string& name = m.object->name();
    if (!batchedNames.count(name) || aloneNames.count(name)) continue;
    EXPECT_FALSE(frustum.boxVisible(m.box)) << name << " is drawn in view though it should not be";
    const float cull = camera.layerCullDistances[size_t(m.object->layer())];
    EXPECT_TRUE(cull <= 0 || glm::distance(m.position, alone.camera.position) <= cull) << name << " is past its cull distance";
  }
  EXPECT_EQ(withBatches.shadows.size(), alone.shadows.size());
}

size_t batchedCount(const render::SceneCollector& collector) {
  size_t count = 0;
  for (const auto& b : collector.staticBatches()->batches()) count += b.members.size();
  return count;
}

bool isBatched(const render::SceneCollector& collector, const GameObject& object) {
  const render::StaticBatches& batches = *collector.staticBatches();
  for (const auto& b : batches.batches())
    for (uint32_t index : b.members)
      if (batches.members()[index].object == &object) return true;
  return false;
}

TEST(StaticBatches, HoldTheStillRenderersAndNeverABodyOrADentablePanel) {
  auto f = makeFixture();
  expectTheSameObjectsShown(*f, "the field from above");
  EXPECT_EQ(batchedCount(f->batched()), 144u + 2u);  // the posts, the beacon and the mirrored crate
  for (const char* path : {"/Car", "/Car/Wheel", "/Panel"}) EXPECT_FALSE(isBatched(f->batched(), f->object(path))) << path;
  EXPECT_TRUE(isBatched(f->batched(), f->object("/Field/Post5")));
  const render::SceneFrame frame = f->batched().collect(f->engine(), 16.0f / 9.0f);
  EXPECT_LT(frame.meshes.size(), 40u);  // against 149 drawn one by one
}

TEST(StaticBatches, TakeRenderersWithAPictureByWorldPositionAndLeaveThoseWithOneInTheirOwnAxes) {
  auto f = std::make_unique<Fixture>(picturedScene());
  expectTheSameObjectsShown(*f, "the tiles from above");
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_TRUE(isBatched(f->batched(), f->object(("/Tiles/Grass" + n).c_str()))) << "Grass" << n;
    EXPECT_TRUE(isBatched(f->batched(), f->object(("/Tiles/Rock" + n).c_str()))) << "Rock" << n;
    EXPECT_FALSE(isBatched(f->batched(), f->object(("/Tiles/Road" + n).c_str()))) << "Road" << n;
  }
  // Each batch keeps one picture: grass and rock never share a draw.
  for (const auto& b : f->batched().staticBatches()->batches()) {
    ASSERT_FALSE(b.members.empty());
    const std::string first = f->batched().staticBatches()->members()[b.members[0]].object->name().substr(0, 4);
    EXPECT_EQ(b.texture, first == "Gras" ? "textures/grass.png" : "textures/rock.png");
    for (uint32_t index : b.members)
      EXPECT_EQ(f->batched().staticBatches()->members()[index].object->name().substr(0, 4), first);
  }
}

TEST(StaticBatches, ShowWhatDrawingEachRendererShowsWhereverTheCameraLooks) {
  auto f = makeFixture();
  f->object("/Eye").getComponent<Camera>()->layerCullDistances[8] = 70;  // some cells lie across that distance
  struct View {
    const char* what;
    glm::vec3 position;
    glm::vec3 target;
  };
  const View views[] = {
      {"from above", {0, 60, -80}, {0, 0, 0}},
      {"low along a row", {-70, 2, -55}, {60, 1, -55}},
      {"from inside the field", {5, 3, 5}, {40, 0, 30}},
      {"away from it all", {0, 10, -150}, {0, 10, -300}},
  };
  for (const View& v : views) {
    GameObject& eye = f->object("/Eye");
    eye.transform().setPosition(v.position);
    eye.transform().lookAt(v.target);
    expectTheSameObjectsShown(*f, v.what);
  }
}

TEST(StaticBatches, FollowObjectsSwitchedOffAndOnAndLetAMoverGo) {
  auto f = makeFixture();
  expectTheSameObjectsShown(*f, "at the start");
  const uint64_t merges = f->batched().staticBatches()->merges();
  f->object("/Field").setActive(false);
  expectTheSameObjectsShown(*f, "the field switched off");
  EXPECT_EQ(batchedCount(f->batched()), 2u);
  f->object("/Field").setActive(true);
  f->object("/Field/Post7").getComponent<MeshRenderer>()->setEnabled(false);
  expectTheSameObjectsShown(*f, "the field on again without one post's renderer");
  EXPECT_EQ(batchedCount(f->batched()), 2u + 143u);
  EXPECT_GT(f->batched().staticBatches()->merges(), merges);

  // A post pushed over after it joined is drawn on its own from then on, where it is now.
  GameObject& post = f->object("/Field/Post9");
  post.transform().setPosition({0, 1, 200});
  expectTheSameObjectsShown(*f, "a post moved");
  EXPECT_FALSE(isBatched(f->batched(), post));
  post.getComponent<MeshRenderer>()->color = {1, 1, 0, 1};
  expectTheSameObjectsShown(*f, "the moved post recoloured");
  // A recoloured still post leaves too: its batch keeps the colour it was merged with.
  f->object("/Field/Post10").getComponent<MeshRenderer>()->color = {0, 0, 0, 1};
  expectTheSameObjectsShown(*f, "a post recoloured");
  EXPECT_FALSE(isBatched(f->batched(), f->object("/Field/Post10")));
}

TEST(StaticBatches, AnObjectGivenAMeshCopyOrABodyLaterLeavesItsBatch) {
  auto f = makeFixture();
  expectTheSameObjectsShown(*f, "at the start");
  GameObject& post = f->object("/Field/Post3");
  ASSERT_TRUE(isBatched(f->batched(), post));
  f->engine().service<render::SceneMeshes>().instance(*post.getComponent<MeshRenderer>());
  expectTheSameObjectsShown(*f, "a post with a mesh of its own");
  EXPECT_FALSE(isBatched(f->batched(), post));
  GameObject& other = f->object("/Field/Post4");
  other.setParent(&f->object("/Car"));
  expectTheSameObjectsShown(*f, "a post carried by the car");
  EXPECT_FALSE(isBatched(f->batched(), other));
}

}  // namespace
}  // namespace rw
