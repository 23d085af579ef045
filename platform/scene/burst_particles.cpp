#include "platform/scene/burst_particles.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace rw::render {
namespace {

// A small integer hash (a variant of the "lowbias32" mixer): the same seed
// and index always give the same particle, with no shared generator state.
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float unit(uint32_t seed, uint32_t index, uint32_t salt) {
  return float(mix(seed ^ mix(index * 0x9E3779B9U + salt)) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

ParticleStyle burstStyle(const BurstSettings& settings) {
  return settings.color.a >= 0.99f ? ParticleStyle::Solid : ParticleStyle::Soft;
}

void burstParticles(const BurstSettings& settings, glm::vec3 origin, uint32_t seed, float ageSeconds,
                    std::vector<Particle>& out) {
  const int count = std::min(settings.count, kMaxBurstParticles);
  if (count <= 0 || settings.size <= 0.0f || !(ageSeconds >= 0.0f) || !std::isfinite(ageSeconds)) return;
  const float lifetime = std::max(settings.lifetime, 0.01f);
  if (ageSeconds >= lifetime) return;
  const float speed = std::isfinite(settings.speed) ? std::max(settings.speed, 0.0f) : 0.0f;
  const bool solid = burstStyle(settings) == ParticleStyle::Solid;
  for (int i = 0; i < count; ++i) {
    const auto index = uint32_t(i);
    // Each particle lives 60..100 % of the burst's lifetime.
    const float life = lifetime * (0.6f + 0.4f * unit(seed, index, 1));
    if (ageSeconds >= life) continue;
    // Directions fill an upward-leaning cone, so a burst fountains from its point.
    const float azimuth = glm::two_pi<float>() * unit(seed, index, 2);
    const float up = 0.25f + 0.75f * unit(seed, index, 3);
    const float across = std::sqrt(std::max(0.0f, 1.0f - up * up));
    const glm::vec3 direction{std::cos(azimuth) * across, up, std::sin(azimuth) * across};
    const float launch = speed * (0.45f + 0.55f * unit(seed, index, 4));
    const float t = ageSeconds;
    // Air drag slows the flight a little: distance grows as (1 - e^-kt) / k.
    constexpr float kDrag = 1.2f;
    const float travelled = (1.0f - std::exp(-kDrag * t)) / kDrag;
    glm::vec3 position = origin + direction * (launch * travelled);
    position.y -= 0.5f * kBurstGravity * t * t;

    const float lived = t / life;
    Particle p;
    p.position = position;
    p.size = settings.size * (0.7f + 0.6f * unit(seed, index, 5)) * (solid ? 1.0f : 1.0f + lived * 1.5f);
    const float shade = 0.85f + 0.3f * unit(seed, index, 6);
    p.color = glm::vec4(glm::min(glm::vec3(settings.color) * shade, glm::vec3(1.0f)), settings.color.a);
    // Over the last 40 % of its life a puff fades and a chip shrinks away
    // (solid sprites have no partial alpha).
    const float fade = std::clamp((1.0f - lived) / 0.4f, 0.0f, 1.0f);
    if (solid) p.size *= fade;
    else p.color.a *= fade;
    p.rotation = glm::two_pi<float>() * unit(seed, index, 7) + (unit(seed, index, 8) - 0.5f) * 14.0f * t;
    out.push_back(p);
  }
}

}  // namespace rw::render
