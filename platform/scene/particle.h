#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rw::render {

// One camera-facing sprite; the game moves and fades them, the renderer only draws.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.2f;       // metres across
  glm::vec4 color{1.0f};   // sRGB, alpha fades it out
  float rotation = 0.0f;   // radians in the screen plane (confetti spin)
};

enum class ParticleStyle {
  Soft,   // round, soft-edged and see-through: dust, smoke, spray
  Solid,  // opaque squares: confetti, sparks, debris
};

}  // namespace rw::render
