#pragma once
// The scene's programs come in variants, one for each set of features a draw
// uses, switched on by #define: Mesa's software renderer runs both sides of
// every branch across a block of pixels, so a feature a draw does without
// (a surface picture, the sun's shadow map, the clouds) has to be left out
// of its program rather than skipped at run time.

#include <string>

namespace rw::render {

enum ShaderFeature : unsigned {
  kFaceted = 1u << 0,        // normals from the triangle's own plane
  kSurfaceWorld = 1u << 1,   // a surface picture laid by world position
  kSurfaceObject = 1u << 2,  // a surface picture laid in the object's axes
  kSunShadow = 1u << 3,      // the sun's shadow map this frame
  kClouds = 1u << 4,         // a sky with cloud cover
  kStars = 1u << 5,          // a night sky
  // Two bits: how many point lights the program adds up (none, 2, 4 or 8),
  // the smallest that holds this frame's; the unused ones are black.
  kPointLightsShift = 6,
  kPointLights = 3u << kPointLightsShift,
};
constexpr unsigned kShaderVariants = 1u << 8;  // every combination of the features above

// The point-light bits for `count` lights (0..8).
unsigned pointLightFeatures(int count);
// How many lights a program with `mask` adds up.
int pointLightSlots(unsigned mask);

// The #define lines that switch on the features in `mask`, to go in front of
// both stages' sources.
std::string featureDefines(unsigned mask);

}  // namespace rw::render
