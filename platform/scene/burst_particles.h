#pragma once
// The particles of a ParticleBurst at a moment after it played. The burst is
// never stepped: each frame computes where every particle is from the time
// since the play alone, so a paused game (time scale 0) shows a frozen burst
// and a scenario screenshot shows the same sparks on every run.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/particle.h"

namespace rw::render {

struct BurstSettings {
  int count = 24;
  glm::vec4 color{1.0f};
  float speed = 6.0f;     // metres per second at launch
  float lifetime = 1.2f;  // seconds
  float size = 0.25f;     // metres
};

inline constexpr int kMaxBurstParticles = 512;
inline constexpr float kBurstGravity = 6.0f;  // metres per second squared; lighter than a stone, for flutter

// Opaque colours fly as spinning chips (confetti, sparks); see-through ones as soft puffs.
ParticleStyle burstStyle(const BurstSettings& settings);

// Appends the burst's living particles `ageSeconds` after launch from
// `origin`. `seed` tells bursts (and repeated plays of one) apart. Nothing is
// added before launch or once every particle's life is over; a count or size
// that is not positive draws nothing, and the count is capped at
// kMaxBurstParticles.
void burstParticles(const BurstSettings& settings, glm::vec3 origin, uint32_t seed, float ageSeconds,
                    std::vector<Particle>& out);

}  // namespace rw::render
