// How a frame carries the surface pictures and the light of the look on: the
// picture each MeshRenderer and the ground ask for, a missing one logged
// once with its file and object and drawn flat, and the first active look's
// night.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_look.h"
#include "platform/scene/scene_meshes.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// Collects frames from a booted scene and reads back what the draws, the ground and the
// environment carry. Pictures appear in a frame as ids, which the texture store inside SceneMeshes
// turns back into file names, with kNoTexture for a flat surface. The scene holds two looks, the
// earlier one under a level that starts inactive, and three renderers whose picture cannot be had:
// two name the same absent file and one points outside the content folder. Each collect() reads
// the scene as it stands, so a switch made between two calls shows in the second.
constexpr const char* kScene = R"({
  "scene": "Looks",
  "objects": [
    { "name": "Main", "position": [0, 2, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Levels", "children": [
      { "name": "Level1", "active": false, "children": [
        { "name": "Look", "components": [ { "type": "SceneLook", "night": true, "groundTexture": "textures/sand.png",
                                            "groundTextureScale": 6 } ] } ] } ] },
    { "name": "WorldLook", "components": [ { "type": "SceneLook", "groundTexture": "textures/grass.png" } ] },
    { "name": "Road", "position": [0, 0, 5], "components": [ { "type": "MeshRenderer", "texture": "textures/road.png",
        "textureScale": [14, 12], "textureMapping": "object" } ] },
    { "name": "Grass", "position": [3, 0, 5], "components": [ { "type": "MeshRenderer", "texture": "textures/grass.png" } ] },
    { "name": "Flat", "position": [-3, 0, 5], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "Missing", "position": [0, 1, 6], "components": [ { "type": "MeshRenderer", "texture": "textures/none.png" } ] },
    { "name": "AlsoMissing", "position": [1, 1, 6], "components": [ { "type": "MeshRenderer", "texture": "textures/none.png" } ] },
    { "name": "Outside", "position": [2, 1, 6], "components": [ { "type": "MeshRenderer", "texture": "../secret.png" } ] }
  ]
})";

// Keeps the content ahead of the host, since members are destroyed in reverse order and the host
// is built from the content.
struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  Fixture() {
    content.addScene("looks.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    if (!host->boot("Looks", &error)) ADD_FAILURE() << error;
  }
  Engine& engine() { return host->engine(); }
  // The collectors are built on this same service, so an id found in a frame can be looked up in
  // its textures().
  render::SceneMeshes& meshes() { return engine().service<render::SceneMeshes>(); }
};

// Returns a reference into the frame, which must outlive it. An unknown name records a failure and
// falls back to the first draw, so the frame must hold at least one. Every draw is taken to have
// an object, which holds while static batching is left off.
const render::MeshDrawItem& item(const render::SceneFrame& frame, const std::string& name) {
  for (const auto& i : frame.meshes)
    if (i.object->name() == name) return i;
  ADD_FAILURE() << name << " is not drawn";
  return frame.meshes.front();
}

// Counts lines, not occurrences: a text found twice in one line counts once.
size_t logLinesWith(const std::string& text) {
  const auto& lines = runLog().lines();
  return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(SurfaceLooks, EachRendererCarriesThePictureItNamesWithItsRepeatAndMapping) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  const auto& road = item(frame, "Road").material;
  const auto& grass = item(frame, "Grass").material;
  EXPECT_NE(road.texture, render::kNoTexture);
  EXPECT_NE(grass.texture, render::kNoTexture);
  EXPECT_NE(road.texture, grass.texture);
  EXPECT_EQ(f.meshes().textures().name(road.texture), "textures/road.png");
  // The two repeats differ, so swapping them would be noticed.
  EXPECT_EQ(road.textureScale, glm::vec2(14, 12));
  EXPECT_TRUE(road.objectMapping);
  // Grass names no mapping, and the default is not the object's own axes.
  EXPECT_FALSE(grass.objectMapping);
  EXPECT_EQ(item(frame, "Flat").material.texture, render::kNoTexture);
  // The look's ground shares the grass picture's id.
  ASSERT_TRUE(frame.ground.has_value());
  // With Level1 inactive the ground comes from WorldLook, which names the same file as the Grass
  // renderer.
  EXPECT_EQ(frame.ground->texture, grass.texture);
}

TEST(SurfaceLooks, AMissingPictureIsLoggedOnceWithItsFileAndObjectAndDrawsFlat) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  // Three frames with two renderers on the same absent file give six chances to log it, yet one
  // line is expected.
  for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
    const render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
    EXPECT_EQ(item(frame, "Missing").material.texture, render::kNoTexture);
    EXPECT_EQ(item(frame, "AlsoMissing").material.texture, render::kNoTexture);
    EXPECT_EQ(item(frame, "Outside").material.texture, render::kNoTexture);
  }
  EXPECT_EQ(logLinesWith("textures/none.png"), 1u);
  // The slash matters: it keeps "/AlsoMissing" from matching, so this shows that the line names
  // the first object to ask.
  EXPECT_EQ(logLinesWith("/Missing"), 1u);
  // The text starts within the quoted path and runs on through the object, so both must stand in
  // the same line.
  EXPECT_EQ(logLinesWith("../secret.png\" of /Outside must be a path inside the content folder"), 1u);
}

TEST(SurfaceLooks, TheFirstActiveLookSetsTheNightAndTheGroundPicture) {
  Fixture f;
  render::SceneCollector collector(f.meshes());
  render::SceneFrame frame = collector.collect(f.engine(), 16.0f / 9.0f);
  // WorldLook does not set night, and the night look under the inactive level is passed over.
  EXPECT_FALSE(frame.environment.night);
  EXPECT_EQ(f.meshes().textures().name(frame.ground->texture), "textures/grass.png");
  // The level's own look, once its root is on, comes before the world's.
  f.engine().findByPath("/Levels/Level1")->setActive(true);
  // A frame keeps the values it was collected with, so the change shows only in a new one.
  frame = collector.collect(f.engine(), 16.0f / 9.0f);
  EXPECT_TRUE(frame.environment.night);
  EXPECT_EQ(f.meshes().textures().name(frame.ground->texture), "textures/sand.png");
  EXPECT_EQ(frame.ground->textureScale, 6.0f);
  // Switches off the component alone, its object staying active. The choice falls back to
  // WorldLook, so night ends.
  f.engine().findByPath("/Levels/Level1/Look")->getComponent<SceneLook>()->setEnabled(false);
  EXPECT_FALSE(collector.collect(f.engine(), 16.0f / 9.0f).environment.night);
}

}  // namespace
}  // namespace rw
