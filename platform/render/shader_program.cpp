/*
 * Compiles two GLSL stages, links them and owns the resulting GL program. build() works on local
 * objects and replaces program_ only after a successful link, so a failed rebuild leaves the
 * earlier program usable. Moving hands the program over and leaves 0 behind, which the destructor
 * skips.
 */
#include "platform/render/shader_program.h"

#include <utility>
#include <vector>

namespace rw::render {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length is 0 when there is no log; one zero byte still makes text.data() a valid empty
  // string.
  std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
  else glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum stage, std::string_view source, std::string* log) {
  const std::string header = ShaderProgram::versionHeader();
  const char* parts[2] = {header.c_str(), source.data()};
  // A string_view need not end in a zero byte, so GL is given explicit lengths. The header goes
  // first because #version must come before any other code.
  const GLint lengths[2] = {GLint(header.size()), GLint(source.size())};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *log = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* ShaderProgram::versionHeader() {
#if defined(RW_GLES)
  return "#version 300 es\n";
#else
  return "#version 330 core\n";
#endif
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string* error) {
  std::string log;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    if (error) *error = "shader: [" + std::string(name) + "] vertex stage: " + log;
    return false;
  }
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = "shader: [" + std::string(name) + "] fragment stage: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it once the program it is attached to is
  // deleted. This covers both the success and the failure path below.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "shader: [" + std::string(name) + "] link: " + infoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations and block bindings belong to the old program, so callers must look them up
  // and set them again after a rebuild.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

GLint ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::bindBlock(const char* blockName, GLuint binding) const {
  const GLuint index = glGetUniformBlockIndex(program_, blockName);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(program_, index, binding);
}

void ShaderProgram::use() const { glUseProgram(program_); }

}  // namespace rw::render
