#pragma once
// A picture the UI shows and game code may read: pixels as colours 0..1,
// rows from the bottom up, so texture coordinates (0, 0) are its bottom-left
// corner and (1, 1) its top-right. A texture loaded without `readable` keeps
// its pixels for drawing only and refuses to hand them to game code.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rw {

class Texture2D {
 public:
  Texture2D(std::string name, glm::ivec2 size, std::vector<glm::vec4> pixels, bool readable);

  const std::string& name() const { return name_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  bool isReadable() const { return readable_; }

  // Every pixel, bottom row first; false and the reason when the texture is not readable.
  bool GetPixels(std::vector<glm::vec4>* out, std::string* error) const;
  // The colour at texture coordinates (u, v), blended from the four nearest
  // pixel centres; coordinates outside 0..1 take the edge pixels.
  glm::vec4 GetPixelBilinear(float u, float v) const;
  // Pixel x from the left, y from the bottom, clamped to the edges.
  glm::vec4 pixel(int x, int y) const;
  // The pixels for drawing, whether readable or not.
  const std::vector<glm::vec4>& drawPixels() const { return pixels_; }

 private:
  std::string name_;
  glm::ivec2 size_;
  std::vector<glm::vec4> pixels_;
  bool readable_;
};

// Loads a PNG under the content folder, e.g. "textures/star_button.png",
// once per file and readability; null and a message naming the file when it
// cannot be read. `relative` must stay inside the content folder.
std::shared_ptr<const Texture2D> loadTexture(const std::filesystem::path& contentDir, const std::string& relative,
                                             bool readable, std::string* error);

}  // namespace rw
