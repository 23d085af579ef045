#pragma once
// A linked GLSL program. Sources carry no #version line: build() puts the
// desktop ("330 core") or GLES ("300 es") header in front, which is all that
// differs between the two, so shaders stay in the subset both accept.

#include <string>
#include <string_view>

#include "platform/render/gl.h"

namespace rw::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure returns false with the driver's log,
  // prefixed by `name`, in *error.
  bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             std::string* error);
  // -1 for a uniform the program does not use (GL ignores writes to -1).
  GLint uniform(const char* name) const;
  // Binds the named std140 block to a binding point; no-op when unused.
  void bindBlock(const char* blockName, GLuint binding) const;
  void use() const;
  GLuint id() const { return program_; }

  static const char* versionHeader();

 private:
  GLuint program_ = 0;
};

}  // namespace rw::render
