#pragma once
// Draws the loaded scenes into the window's framebuffer: collects the frame
// (scene_collector.h) and hands it to the GL renderer. With no camera in the
// scenes (menus that are all UI) it only clears to the backdrop colour.
//
// Needs the window's GL context current for init(), draw() and the destructor.

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"
#include "platform/scene/scene_collector.h"

namespace rw {
class Engine;
}

namespace rw::render {

class SceneMeshes;

class SceneRenderer {
 public:
  explicit SceneRenderer(SceneMeshes& meshes);

  bool init(std::string* error);
  // `viewport`: the framebuffer size in pixels.
  void draw(const Engine& engine, glm::ivec2 viewport);

  const Renderer& renderer() const { return renderer_; }
  void setSunShadows(bool on) { renderer_.setSunShadows(on); }
  bool buildAllShaderVariants(std::string* error) { return renderer_.buildAllShaderVariants(error); }
  // What the last draw() showed.
  const SceneFrame& lastFrame() const { return frame_; }
  // Still scenery merged into few draws and copies of one mesh drawn
  // together (on by default); off draws every renderer on its own.
  void setStaticBatching(bool on) {
    collector_.setStaticBatching(on);
    renderer_.setInstancing(on);
  }
  // Copies of one mesh in one material drawn in one call, whether or not the still scenery is merged.
  void setInstancing(bool on) { renderer_.setInstancing(on); }

 private:
  Renderer renderer_;
  SceneCollector collector_;
  SceneFrame frame_;
};

}  // namespace rw::render
