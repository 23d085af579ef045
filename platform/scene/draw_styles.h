#pragma once
// How a drawn thing looks, as the scene describes it and the renderer draws
// it: a mesh's material and the ground's colours.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rw::render {

struct Material {
  glm::vec4 tint{1.0f};    // sRGB; alpha below 1 draws see-through
  float specular = 0.25f;  // highlight strength, 0 for matte
  float shininess = 32.0f;
  float emissive = 0.0f;   // 1 glows at full colour regardless of light
  // Lit by the true slope of each triangle rather than the stored normals: a
  // mesh reshaped at run time (a dent) keeps the normals it had before.
  bool faceted = false;
  // A surface picture (SurfaceTextures id, 0 none) repeating every
  // `textureScale` metres, by world position or in the object's own axes.
  uint32_t texture = 0;
  glm::vec2 textureScale{4.0f};
  bool objectMapping = false;
};

struct GroundStyle {
  float height = 0.0f;  // world y of the ground
  glm::vec3 grass{0.33f, 0.56f, 0.22f};
  glm::vec3 grassDry{0.56f, 0.63f, 0.29f};
  glm::vec3 dirt{0.52f, 0.43f, 0.31f};
  float dirtAmount = 0.35f;  // 0 no bare patches .. 1 many
  float halfExtent = 0.0f;   // metres around the camera; 0 reaches past the fog
  uint32_t texture = 0;      // a surface picture laid over the grass (SurfaceTextures id, 0 none)
  float textureScale = 4.0f; // metres one repeat covers
};

}  // namespace rw::render
