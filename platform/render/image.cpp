/*
 * Copies the drawn picture out of OpenGL into an Image and saves an Image as a PNG. A size without
 * pixels gives an empty Image, which writePng refuses with a message.
 */
#include "platform/render/image.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/render/gl.h"

namespace rw::render {

glm::u8vec4 Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return glm::u8vec4(0);
  // Pixel (1, 2) of a picture 10 wide starts at byte (2 * 10 + 1) * 4 = 84.
  const size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image readFramebuffer(glm::ivec2 size) {
  Image image;
  if (size.x <= 0 || size.y <= 0) return image;
  image.size = size;
  const size_t row = size_t(size.x) * 4;
  std::vector<uint8_t> bottomUp(row * size_t(size.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  // OpenGL returns the bottom row first, so at a height of 720 row 0 is copied from row 719.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(bottomUp.data() + row * size_t(size.y - 1 - y), row, image.rgba.data() + row * size_t(y));
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool writePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  // The writer trusts the size it is given, so the buffer must hold exactly 4 bytes a pixel.
  if (image.size.x <= 0 || image.size.y <= 0 || image.rgba.size() != size_t(image.size.x) * size_t(image.size.y) * 4) {
    if (error) *error = "screenshot: [" + file.string() + "] no picture to save";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4)) {
    if (error) *error = "screenshot: [" + file.string() + "] cannot write the file";
    return false;
  }
  return true;
}

}  // namespace rw::render
