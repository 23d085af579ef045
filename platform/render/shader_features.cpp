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
  return defines;
}

}  // namespace rw::render
