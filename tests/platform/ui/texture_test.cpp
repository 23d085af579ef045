// UI textures: bilinear samples between pixel centres, pixels refused when
// the texture is not readable, and PNG files read bottom row first.

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "platform/ui/texture.h"

namespace rw {
namespace {

// 2 x 2: alpha 0 at the bottom-left, 1 at the bottom-right, 0.5 along the top.
Texture2D gradient(bool readable = true) {
  return Texture2D("gradient", {2, 2},
                   {{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 0.5f}}, readable);
}

TEST(Texture2D, SamplesBilinearlyBetweenPixelCentresAndClampsAtTheEdges) {
  const Texture2D t = gradient();
  struct Row {
    float u, v, alpha;
  };
  const Row rows[] = {
      {0.25f, 0.25f, 0},      // the bottom-left pixel's centre
      {0.75f, 0.25f, 1},      // the bottom-right one's
      {0.5f, 0.25f, 0.5f},    // half way along the bottom row
      {0.5f, 0.5f, 0.5f},     // the middle: (0 + 1 + 0.5 + 0.5) / 4
      {0.25f, 0.75f, 0.5f},   // the top row
      {0.0f, 0.0f, 0},        // the corner takes the edge pixel
      {-3.0f, 0.25f, 0},      // outside: clamped
      {1.0f, 0.25f, 1},
      {0.625f, 0.25f, 0.75f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "u " << row.u << " v " << row.v);
    EXPECT_NEAR(t.GetPixelBilinear(row.u, row.v).a, row.alpha, 1e-6f);
  }
}

// A flat alpha must read back as exactly itself, so a threshold test on it is exact.
TEST(Texture2D, AFlatAlphaSamplesExactlyAnywhere) {
  const Texture2D t("flat", {3, 2}, std::vector<glm::vec4>(6, glm::vec4(1, 1, 1, 0.1f)), true);
  for (float u : {0.0f, 0.13f, 0.5f, 0.91f})
    for (float v : {0.0f, 0.37f, 1.0f}) EXPECT_EQ(t.GetPixelBilinear(u, v).a, 0.1f);
}

TEST(Texture2D, RefusesItsPixelsWhenNotReadable) {
  std::vector<glm::vec4> pixels;
  std::string error;
  EXPECT_TRUE(gradient(true).GetPixels(&pixels, &error));
  EXPECT_EQ(pixels.size(), 4u);
  pixels.clear();
  EXPECT_FALSE(gradient(false).GetPixels(&pixels, &error));
  EXPECT_TRUE(pixels.empty());
  EXPECT_NE(error.find("'gradient' is not readable"), std::string::npos) << error;
}

class TextureFile : public ::testing::Test {
 protected:
  TextureFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeway-texture-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir_ / "textures");
  }
  ~TextureFile() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_F(TextureFile, ReadsAPngWithItsBottomRowFirst) {
  render::Image png;
  png.size = {2, 3};
  png.rgba.assign(2 * 3 * 4, 255);
  png.rgba[3] = 0;  // the file's top-left pixel is transparent
  std::string error;
  ASSERT_TRUE(render::writePng(png, dir_ / "textures" / "mask.png", &error)) << error;
  auto t = loadTexture(dir_, "textures/mask.png", false, &error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 3);
  EXPECT_FALSE(t->isReadable());
  EXPECT_EQ(t->pixel(0, 2).a, 0.0f);  // top row, counted from the bottom
  EXPECT_EQ(t->pixel(0, 0).a, 1.0f);
  EXPECT_EQ(t->name(), "textures/mask.png");
  EXPECT_EQ(loadTexture(dir_, "textures/mask.png", false, &error), t);  // read once
}

TEST_F(TextureFile, NamesTheFileItCannotReadAndStaysInsideTheContent) {
  std::string error;
  EXPECT_EQ(loadTexture(dir_, "textures/missing.png", true, &error), nullptr);
  EXPECT_NE(error.find("missing.png] cannot be read"), std::string::npos) << error;
  for (const char* outside : {"../secret.png", "textures/../../secret.png", "/etc/passwd", ""}) {
    SCOPED_TRACE(outside);
    error.clear();
    EXPECT_EQ(loadTexture(dir_, outside, true, &error), nullptr);
    EXPECT_NE(error.find("must be a file under the content folder"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rw
