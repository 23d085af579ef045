#include "platform/render/surface_textures_gl.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/common.hpp>

#include "platform/engine/log.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace rw::render {
namespace {

// Beyond this the CPU renderers pay much more than the picture gains.
constexpr float kMaxAnisotropy = 4.0f;

float srgbToLinear(uint8_t c) { return std::pow(float(c) / 255.0f, 2.2f); }

bool hasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

}  // namespace

SurfaceTexturesGl::~SurfaceTexturesGl() {
  for (auto& [id, entry] : loaded_)
    if (entry.texture) glDeleteTextures(1, &entry.texture);
}

const SurfaceTexturesGl::Entry& SurfaceTexturesGl::load(TextureId id) {
  if (auto found = loaded_.find(id); found != loaded_.end()) return found->second;
  Entry& entry = loaded_[id];
  if (!names_) return entry;
  const std::string file = names_->file(id).string();
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    logLine("render: texture " + file + " cannot be read (" +
            (stbi_failure_reason() ? stbi_failure_reason() : "no such file") + "); drawn in its flat colour");
    return entry;
  }
  glm::dvec3 sum(0.0);
  const size_t count = size_t(w) * size_t(h);
  for (size_t i = 0; i < count; ++i)
    sum += glm::dvec3(srgbToLinear(pixels[i * 4]), srgbToLinear(pixels[i * 4 + 1]), srgbToLinear(pixels[i * 4 + 2]));
  entry.mean = glm::max(glm::vec3(sum / double(std::max<size_t>(count, 1))), glm::vec3(1e-3f));

  if (anisotropy_ < 0.0f) {
    anisotropy_ = 0.0f;
    if (hasExtension("GL_EXT_texture_filter_anisotropic") || hasExtension("GL_ARB_texture_filter_anisotropic")) {
      GLfloat most = 0.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      anisotropy_ = std::min(most, kMaxAnisotropy);
    }
  }
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  stbi_image_free(pixels);
  return entry;
}

void SurfaceTexturesGl::bind(TextureId id, glm::vec2 repeat, bool objectAxes, GLint scaleUniform, GLint meanUniform) {
  const Entry* entry = id == kNoTexture ? nullptr : &load(id);
  if (!entry || !entry->texture) {
    unbind(scaleUniform);
    return;
  }
  glActiveTexture(GL_TEXTURE0 + kUnit);
  glBindTexture(GL_TEXTURE_2D, entry->texture);
  repeat = glm::max(repeat, glm::vec2(0.01f));
  glUniform4f(scaleUniform, 1.0f / repeat.x, 1.0f / repeat.y, objectAxes ? 2.0f : 1.0f, 0.0f);
  glUniform3f(meanUniform, entry->mean.r, entry->mean.g, entry->mean.b);
}

void SurfaceTexturesGl::unbind(GLint scaleUniform) { glUniform4f(scaleUniform, 0.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace rw::render
