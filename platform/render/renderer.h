#pragma once
// The 3D scene renderer. A frame is: beginFrame(), any number of draw calls in
// any order, endScene(). Draw calls only record; endScene() renders them in
// the order that looks right, one pass each: opaque meshes near to far, the
// ground, solid particles, blob shadows, the sky, see-through meshes far to
// near, soft particles; and leaves GL ready for the UI on top. Before them
// the shadow casters near the camera are drawn into the sun's shadow map.
//
// Needs the window's GL context current for init(), every frame and the
// destructor.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/mesh/mesh_library.h"
#include "platform/render/image.h"
#include "platform/scene/camera.h"
#include "platform/scene/draw_styles.h"
#include "platform/scene/environment.h"
#include "platform/scene/particle.h"
#include "platform/scene/surface_textures.h"

namespace rw::render {

struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
};

class Renderer {
 public:
  explicit Renderer(MeshLibrary& meshes);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders and buffers; false with the reason in *error.
  bool init(std::string* error);
  // The shaders' variants (one per set of features a draw can use) are built
  // as frames first need them; this builds every one now, false with the
  // first failure in *error.
  bool buildAllShaderVariants(std::string* error);

  // Where the surface pictures that materials name are found (must outlive the renderer).
  void setSurfaceTextures(const SurfaceTextures* textures);
  // The sun's shadow map near the camera (on by default); off leaves blob shadows only.
  void setSunShadows(bool on);
  bool sunShadows() const;
  // Copies of one mesh in one material drawn in one call (on by default); off, every mesh is a call of its own.
  void setInstancing(bool on);

  // viewport: the framebuffer size in pixels.
  void beginFrame(glm::ivec2 viewport, const Camera& camera, const Environment& environment);
  void drawSky();
  void drawGround(const GroundStyle& style = {});
  void drawMesh(MeshId mesh, const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f));
  void drawMesh(MeshId mesh, const glm::mat4& model, const Material& material);
  // A soft dark patch lying on the ground at `position`, turned by `yaw`
  // (radians about y); `size` is its full width (x) and length (z) in metres.
  // A mesh drawn as part of a merged batch: it still casts the sun's shadow as itself.
  void castSunShadow(MeshId mesh, const glm::mat4& model);
  void drawBlobShadow(glm::vec3 position, float yaw, glm::vec2 size, float opacity = 0.5f,
                      glm::vec3 groundNormal = {0.0f, 1.0f, 0.0f});
  void drawParticles(std::span<const Particle> particles, ParticleStyle style = ParticleStyle::Soft);
  void endScene();

  // Saves the back buffer as PNG: call after endScene() (and the UI), before the swap.
  bool screenshot(const std::filesystem::path& png, std::string* error) const;
  Image capture() const;

  const FrameStats& lastFrameStats() const { return stats_; }
  glm::ivec2 viewport() const { return viewport_; }
  const Camera& camera() const { return camera_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  MeshLibrary& meshes_;
  glm::ivec2 viewport_{0};
  Camera camera_;
  FrameStats stats_;
};

}  // namespace rw::render
