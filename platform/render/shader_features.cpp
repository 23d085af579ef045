/*
 * Translates between a feature mask, a light count and the #define lines that select a shader
 * variant. Lights are stored as a two-bit bucket, which pointLightFeatures() writes and
 * pointLightSlots() reads back, so the two must change together.
 */
#include "platform/render/shader_features.h"

namespace rw::render {

std::string featureDefines(unsigned mask) {
  static constexpr struct {
    ShaderFeature feature;
    const char* name;
  } kNames[] = {{kFaceted, "FACETED"},   {kSurfaceWorld, "SURFACE_WORLD"}, {kSurfaceObject, "SURFACE_OBJECT"},
                {kSunShadow, "SUN_SHADOW"}, {kClouds, "CLOUDS"},             {kStars, "STARS"}};
  std::string defines;
  for (const auto& [feature, name] : kNames)
    if (mask & feature) defines += std::string("#define ") + name + "\n";
  if (const int slots = pointLightSlots(mask)) defines += "#define POINT_LIGHTS " + std::to_string(slots) + "\n";
  return defines;
}

unsigned pointLightFeatures(int count) {
  if (count <= 0) return 0;
  // Three lights give bucket 2, which pointLightSlots() turns into 1 << 2, or 4 slots.
  const unsigned bucket = count <= 2 ? 1u : count <= 4 ? 2u : 3u;
  return bucket << kPointLightsShift;
}

int pointLightSlots(unsigned mask) {
  const unsigned bucket = (mask & kPointLights) >> kPointLightsShift;
  return bucket == 0 ? 0 : 1 << bucket;
}

}  // namespace rw::render
