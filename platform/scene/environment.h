#pragma once
// The light and air of a level. Colours are sRGB; the defaults are a clear
// midday with a slightly hazy horizon.

#include <array>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace rw::render {

// One point light as the renderer takes it: colour in sRGB, intensity 1
// lighting a surface at the light as the sun does, fading out at `range`.
struct PointLight {
  glm::vec3 position{0.0f};
  float range = 10.0f;
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
};
inline constexpr int kMaxPointLights = 8;  // a frame lights with the nearest ones

struct Environment {
  glm::vec3 sunDirection = glm::normalize(glm::vec3(0.35f, 0.8f, -0.45f));  // towards the sun
  glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
  glm::vec3 ambient{0.55f, 0.62f, 0.72f};  // sky light from above; the ground bounces a warmer part
  glm::vec3 fogColor{0.78f, 0.86f, 0.93f};
  float fogStart = 60.0f;  // metres from the camera
  float fogEnd = 420.0f;
  glm::vec3 skyTop{0.24f, 0.49f, 0.86f};
  glm::vec3 skyHorizon{0.78f, 0.86f, 0.93f};
  float cloudCover = 0.5f;  // 0 clear sky .. 1 mostly cloud
  bool night = false;       // stars in the sky; the lights kept for the dark shine
  std::array<PointLight, kMaxPointLights> pointLights{};
  int pointLightCount = 0;
};

}  // namespace rw::render
