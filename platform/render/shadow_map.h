#pragma once
// The sun's shadow around where the camera looks: one depth map seen from
// the sun, fitted each frame to a disc on the ground ahead of the camera and
// snapped to whole texels so its edges do not crawl as the camera moves.
// Only the shadow casters inside the disc are drawn into it; farther off the
// blob shadows stand in (the shaders fade the map out towards its rim).
//
// Needs the window's GL context current for init(), every call and the destructor.

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl.h"
#include "platform/render/shader_program.h"

namespace rw::render {

class ShadowMap {
 public:
  static constexpr int kSize = 1024;        // texels a side
  static constexpr float kRadius = 30.0f;   // metres the map reaches from its middle
  static constexpr float kAhead = 12.0f;    // how far ahead of the camera its middle lies
  static constexpr GLint kUnit = 1;         // texture unit of uShadowMap

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool init(std::string* error);
  bool ready() const { return framebuffer_ != 0; }

  // Fits the map for a camera at `eye` looking along `forward`, with the sun
  // towards `sunDirection` (unit).
  void fit(glm::vec3 eye, glm::vec3 forward, glm::vec3 sunDirection);
  glm::vec3 middle() const { return middle_; }
  // Whether a caster with a bounding sphere at `center` can throw a shadow into the map.
  bool reaches(glm::vec3 center, float radius) const;

  // Binds the map as the target and its depth program; draw() each caster, then end().
  void begin();
  // `vao` holds the mesh's 32-bit triangle indices; `count` of them are drawn.
  void draw(const glm::mat4& model, GLuint vao, GLsizei count);
  void end();

  // World to map coordinates (0..1 in x, y and depth), for the shaders.
  const glm::mat4& worldToMap() const { return worldToMap_; }
  // Binds the depth texture to kUnit for sampling.
  void bindForSampling() const;

 private:
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  ShaderProgram program_;
  GLint modelUniform_ = -1, lightUniform_ = -1;
  glm::mat4 lightViewProj_{1.0f};
  glm::mat4 worldToMap_{1.0f};
  glm::vec3 middle_{0.0f};
  glm::vec3 sun_{0.0f, 1.0f, 0.0f};
};

}  // namespace rw::render
