#pragma once
// Reading the picture back and saving it: screenshots and render tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rw::render {

struct Image {
  glm::ivec2 size{0};
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

  // Pixel (x right, y down); transparent black outside the image.
  glm::u8vec4 at(int x, int y) const;
};

// The default framebuffer's back buffer (call after drawing, before the swap),
// turned the right way up, alpha forced opaque.
Image readFramebuffer(glm::ivec2 size);

// Writes a PNG; false with a message naming the file on failure.
bool writePng(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace rw::render
