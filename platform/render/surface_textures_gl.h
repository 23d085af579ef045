#pragma once
// The GL side of the surface pictures (scene/surface_textures.h): each one
// read from its PNG on first use, uploaded with a full mipmap chain (made here),
// filtered trilinearly (and anisotropically where the GL offers it; CPU
// renderers get a cheaper filter), and
// bound with its mean colour for the shaders' surfaceDetail(). A picture
// that cannot be read logs one line and draws as no picture.
//
// Needs the window's GL context current for every call and the destructor.

#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl.h"
#include "platform/scene/surface_textures.h"

namespace rw::render {

class SurfaceTexturesGl {
 public:
  static constexpr GLint kUnit = 0;  // texture unit of uSurface

  SurfaceTexturesGl() = default;
  ~SurfaceTexturesGl();
  SurfaceTexturesGl(const SurfaceTexturesGl&) = delete;
  SurfaceTexturesGl& operator=(const SurfaceTexturesGl&) = delete;

  void setSource(const SurfaceTextures* names) { names_ = names; }

  // Binds picture `id` to kUnit and sets the surface uniforms of the current
  // program (locations of uSurfaceScale and uSurfaceMean): `repeat` metres a
  // repeat, by world position or in the object's axes. With no usable
  // picture it switches the pattern off instead.
  void bind(TextureId id, glm::vec2 repeat, bool objectAxes, GLint scaleUniform, GLint meanUniform);
  // Whether picture `id` can be drawn (reading it on first use): the shaders
  // come in a variant with the pattern and one without.
  bool usable(TextureId id);
  // Switches the pattern off for the draws that follow.
  static void unbind(GLint scaleUniform);

 private:
  struct Entry {
    GLuint texture = 0;  // 0: could not be read
    glm::vec3 mean{1.0f};
  };
  const Entry& load(TextureId id);

  const SurfaceTextures* names_ = nullptr;
  std::unordered_map<TextureId, Entry> loaded_;
  float anisotropy_ = -1.0f;  // -1 not asked yet, 0 none
  bool software_ = false;     // Mesa's CPU renderer
};

}  // namespace rw::render
