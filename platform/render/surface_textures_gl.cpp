/*
 * Loads surface pictures on first use, builds their mipmaps on the CPU and binds them with the
 * uniforms the shaders need. bind() and usable() both go through load(), which keeps one entry per
 * picture id, including failed ones, so a bad file is read and logged once. The filter settings
 * are found out at the first successful read, when a GL context is sure to be needed, and shared
 * by the textures that follow.
 */
#include "platform/render/surface_textures_gl.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/engine/log.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace rw::render {
namespace {

// Upper limit on the filtering, even where the GL offers more.
constexpr float kMaxAnisotropy = 4.0f;

// Mesa's CPU renderers filter anisotropically at many times the cost of a
// trilinear fetch, far more than the picture gains at a phone's frame budget.
bool softwareGl() {
  // glGetString can return null, which is treated as an unnamed renderer and so as hardware.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
         renderer.find("swrast") != std::string::npos;
}

float srgbToLinear(uint8_t c) { return std::pow(float(c) / 255.0f, 2.2f); }

// How the shaders read a texel's colour as light: squared, near enough the sRGB curve.
double squared(uint8_t c) { return double(c) * double(c) / (255.0 * 255.0); }

// Inverse of srgbToLinear(). Black and white average to 0.5 in light, which comes back as 186,
// where a mean of the bytes would give a darker 127.
uint8_t linearToSrgb(float v) { return uint8_t(std::lround(std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / 2.2f) * 255.0f)); }

// The next mipmap level of an RGBA picture: each texel the mean of the (up to) four under it, colour in linear light.
std::vector<uint8_t> halved(const std::vector<uint8_t>& rgba, glm::ivec2 size) {
  // A side stops at 1 while the other goes on shrinking: 8x1 becomes 4x1.
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
  std::vector<uint8_t> out(size_t(half.x) * size_t(half.y) * 4);
  for (int y = 0; y < half.y; ++y) {
    for (int x = 0; x < half.x; ++x) {
      float sum[4] = {0, 0, 0, 0};
      int taken = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // On a side of one texel the clamp reads that texel twice, which leaves the mean
          // unchanged.
          const int sx = std::min(x * 2 + dx, size.x - 1), sy = std::min(y * 2 + dy, size.y - 1);
          const uint8_t* p = &rgba[(size_t(sy) * size_t(size.x) + size_t(sx)) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += srgbToLinear(p[c]);
          // Alpha is not a colour, so it is averaged as it is.
          sum[3] += float(p[3]);
          ++taken;
        }
      }
      uint8_t* q = &out[(size_t(y) * size_t(half.x) + size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) q[c] = linearToSrgb(sum[c] / float(taken));
      q[3] = uint8_t(std::lround(sum[3] / float(taken)));
    }
  }
  return out;
}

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

// Returns the cached entry or makes it. References stay valid when later pictures are added, since
// unordered_map does not move its elements.
const SurfaceTexturesGl::Entry& SurfaceTexturesGl::load(TextureId id) {
  if (auto found = loaded_.find(id); found != loaded_.end()) return found->second;
  // Inserted before reading, so the early returns below leave an entry with texture 0 that is not
  // tried again. setSource() therefore has to come before the first load of an id.
  Entry& entry = loaded_[id];
  if (!names_) return entry;
  const std::string file = names_->file(id).string();
  int w = 0, h = 0, channels = 0;
  // Asks for four channels whatever the file holds, so the loops and the upload can count on RGBA.
  unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    logLine("render: texture " + file + " cannot be read (" +
            (stbi_failure_reason() ? stbi_failure_reason() : "no such file") + "); drawn in its flat colour");
    return entry;
  }
  glm::dvec3 sum(0.0);
  const size_t count = size_t(w) * size_t(h);
  for (size_t i = 0; i < count; ++i)
    sum += glm::dvec3(squared(pixels[i * 4]), squared(pixels[i * 4 + 1]), squared(pixels[i * 4 + 2]));
  // The floor keeps the mean of a black picture above zero.
  entry.mean = glm::max(glm::vec3(sum / double(std::max<size_t>(count, 1))), glm::vec3(1e-3f));

  // Asked once, here rather than in the constructor, because the queries need a current GL
  // context. Setting 0 first leaves the filtering off unless the checks below raise it.
  if (anisotropy_ < 0.0f) {
    anisotropy_ = 0.0f;
    software_ = softwareGl();
    const bool offered =
        hasExtension("GL_EXT_texture_filter_anisotropic") || hasExtension("GL_ARB_texture_filter_anisotropic");
    if (offered && !software_) {
      GLfloat most = 0.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      anisotropy_ = std::min(most, kMaxAnisotropy);
    }
  }
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The mipmaps are made here, averaged in linear light so the far ground
  // keeps its brightness (glGenerateMipmap averages the sRGB bytes).
  std::vector<uint8_t> level(pixels, pixels + count * 4);
  stbi_image_free(pixels);
  glm::ivec2 size{w, h};
  // Runs down to 1x1, as a mipmapping filter needs the complete chain: 512x256 gives ten levels.
  // The size is halved by the same rule as in halved(), so the two stay in step.
  for (GLint mip = 0;; ++mip) {
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (size.x == 1 && size.y == 1) break;
    level = halved(level, size);
    size = glm::max(size / 2, glm::ivec2(1));
  }
  // Trilinear, but on CPU renderers one mipmap level a pixel: half the texel reads.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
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
  // Keeps the divisions below away from zero.
  repeat = glm::max(repeat, glm::vec2(0.01f));
  // A repeat of 2 m gives a scale of 0.5 per metre. The third value selects the mode: 0 off, 1
  // world position, 2 object axes. glUniform acts on the current program, so that must be the one
  // the locations came from.
  glUniform4f(scaleUniform, 1.0f / repeat.x, 1.0f / repeat.y, objectAxes ? 2.0f : 1.0f, 0.0f);
  glUniform3f(meanUniform, entry->mean.r, entry->mean.g, entry->mean.b);
}

bool SurfaceTexturesGl::usable(TextureId id) { return id != kNoTexture && load(id).texture != 0; }

void SurfaceTexturesGl::unbind(GLint scaleUniform) { glUniform4f(scaleUniform, 0.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace rw::render
