/*
 * Holds decoded pictures as float colours and loads them from disk. loadTexture normalises and
 * checks the path, looks in a cache shared by all callers, and only then decodes the file,
 * flipping its rows so that row 0 is the bottom one. Blending reads through pixel(), which clamps
 * its coordinates, so the neighbours of an edge pixel need no special case.
 */
#include "platform/ui/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <stb_image.h>

namespace rw {

// Negative sizes become 0, and the pixel list is cut or padded with transparent black to width
// times height. pixel() relies on that match when it computes an index.
Texture2D::Texture2D(std::string name, glm::ivec2 size, std::vector<glm::vec4> pixels, bool readable)
    : name_(std::move(name)), size_(glm::max(size, glm::ivec2(0))), pixels_(std::move(pixels)), readable_(readable) {
  pixels_.resize(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y), glm::vec4(0));
}

bool Texture2D::GetPixels(std::vector<glm::vec4>* out, std::string* error) const {
  if (!readable_) {
    if (error) *error = "Texture '" + name_ + "' is not readable: its pixels are kept for drawing only";
    return false;
  }
  *out = pixels_;
  return true;
}

glm::vec4 Texture2D::pixel(int x, int y) const {
  if (size_.x <= 0 || size_.y <= 0) return glm::vec4(0);
  x = std::clamp(x, 0, size_.x - 1);
  y = std::clamp(y, 0, size_.y - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x)];
}

glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
  if (size_.x <= 0 || size_.y <= 0 || !std::isfinite(u) || !std::isfinite(v)) return glm::vec4(0);
  // Pixel centres sit at (i + 0.5) / size.
  const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(size_.x) - 0.5f;
  const float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(size_.y) - 0.5f;
  // With a width of 4, u = 0.5 gives x = 1.5, so pixels 1 and 2 are mixed half and half. u = 0
  // gives x = -0.5, so pixels -1 and 0 are mixed, and both clamp to pixel 0.
  const float x0 = std::floor(x);
  const float y0 = std::floor(y);
  const float fx = x - x0;
  const float fy = y - y0;
  const int ix = static_cast<int>(x0);
  const int iy = static_cast<int>(y0);
  // a + (b - a) t keeps equal neighbours exact, so a flat alpha reads back as itself.
  auto mix = [](glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; };
  const glm::vec4 bottom = mix(pixel(ix, iy), pixel(ix + 1, iy), fx);
  const glm::vec4 top = mix(pixel(ix, iy + 1), pixel(ix + 1, iy + 1), fx);
  return mix(bottom, top, fy);
}

std::shared_ptr<const Texture2D> loadTexture(const std::filesystem::path& contentDir, const std::string& relative,
                                             bool readable, std::string* error) {
  const std::filesystem::path rel = std::filesystem::path(relative).lexically_normal();
  // Normalising has already folded the inner dots: "a/../b.png" became "b.png" and passes, while
  // "a/../../b.png" became "../b.png" and is refused for its first part.
  if (relative.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
    if (error) *error = "texture \"" + relative + "\" must be a file under the content folder";
    return nullptr;
  }
  const std::string file = (contentDir / rel).lexically_normal().string();
  // The cache shares ownership, so a loaded texture outlives its users. Readability is part of the
  // key, so a file loaded both ways is held twice. Failures are not stored; the next call tries
  // the file again.
  static std::map<std::pair<std::string, bool>, std::shared_ptr<const Texture2D>> cache;
  const auto key = std::make_pair(file, readable);
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which the four-byte steps
  // below depend on.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) {
      const char* reason = stbi_failure_reason();
      *error = "texture [" + file + "] cannot be read: " + (reason ? reason : "unknown reason");
    }
    return nullptr;
  }
  std::vector<glm::vec4> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    // The file's rows run top to bottom; ours bottom to top.
    const unsigned char* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row + static_cast<size_t>(x) * 4;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
  }
  stbi_image_free(data);
  auto texture = std::make_shared<const Texture2D>(rel.generic_string(), glm::ivec2(w, h), std::move(pixels), readable);
  cache[key] = texture;
  return texture;
}

}  // namespace rw
