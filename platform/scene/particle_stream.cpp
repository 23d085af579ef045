/*
 * Keeps launches in a ring and works out each particle's place, size and colour from its launch
 * and the time asked for. emit appends until the limit is reached and then overwrites the slot at
 * next_, while particlesAt and livingCount only read. A launch whose life is over stays in its
 * slot until it is overwritten, trimmed or cleared, so the list's length is not the number alive.
 */
#include "platform/scene/particle_stream.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"

namespace rw {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::vec4 v) { return finite(glm::vec3(v)) && std::isfinite(v.w); }

constexpr float kFadeInShare = 0.12f;  // a puff swells in over this share of its life, so none pops up

}  // namespace

size_t ParticleStream::limit() const { return size_t(std::clamp(capacity, 0, kMaxCapacity)); }

void ParticleStream::emit(glm::vec3 position, glm::vec3 velocity, float size, glm::vec4 color,
                          float lifetimeSeconds) {
  // The negated comparisons also turn away NaN, which a plain `size <= 0` would let through.
  if (!finite(position) || !finite(velocity) || !finite(color) || !(size > 0.0f) || !(lifetimeSeconds > 0.0f) ||
      !std::isfinite(size) || !std::isfinite(lifetimeSeconds))
    return;
  const size_t most = limit();
  if (most == 0) return;
  const Launch launch{position, velocity, color, size, lifetimeSeconds, Engine::current().clock().time()};
  if (launches_.size() < most) {
    launches_.push_back(launch);
    return;
  }
  // Capacity can be lowered while particles fly. The list is cut to fit and next_ brought back
  // into range: going from 5 to 3 with next_ at 4 continues at slot 1.
  if (launches_.size() > most) launches_.resize(most);
  next_ %= most;
  launches_[next_] = launch;
  next_ = (next_ + 1) % most;
}

void ParticleStream::particlesAt(double now, std::vector<render::Particle>& out) const {
  // Negative drag would speed particles up, so it counts as 0; travel then equals t, since the
  // drag formula would divide by zero.
  const float k = std::max(drag, 0.0f);
  const size_t count = launches_.size();
  // Oldest first: from the slot the next launch overwrites, round the ring.
  const size_t start = count == limit() ? next_ % std::max<size_t>(count, 1) : 0;
  // With 4 full slots and next_ at 2, the visit order is 2, 3, 0, 1.
  for (size_t n = 0; n < count; ++n) {
    const Launch& l = launches_[(start + n) % count];
    const float t = float(now - l.bornAt);
    if (!(t >= 0.0f) || t >= l.lifetime) continue;
    // Distance along the launch slows as (1 - e^-kt) / k.
    const float travelled = k > 1e-4f ? (1.0f - std::exp(-k * t)) / k : t;
    render::Particle p;
    p.position = l.position + l.velocity * travelled;
    p.position.y += 0.5f * rise * t * t;
    const float lived = t / l.lifetime;
    p.size = l.size * (1.0f + std::max(growth, 0.0f) * lived);
    // The two fades multiply: at 6 % of its life a puff has fadeIn 0.5 and fadeOut about 0.88, so
    // it shows at 0.44 of its launch alpha.
    const float fadeIn = std::min(1.0f, lived / kFadeInShare);
    const float fadeOut = (1.0f - lived) * (1.0f - lived);
    p.color = l.color;
    p.color.a *= fadeIn * fadeOut;
    // Each puff turns a little its own way, so overlapping ones do not line up.
    p.rotation = float(l.bornAt * 7.3) + t * 0.6f;
    out.push_back(p);
  }
}

int ParticleStream::livingCount() const {
  const double now = Engine::current().clock().time();
  int living = 0;
  for (const Launch& l : launches_) {
    const double age = now - l.bornAt;
    // The comparison adds 1 or 0, using the same span of life as particlesAt: birth included, end
    // excluded.
    living += age >= 0.0 && age < l.lifetime;
  }
  return living;
}

void ParticleStream::checkContent(std::vector<std::string>& problems) const {
  if (capacity < 1 || capacity > kMaxCapacity)
    problems.push_back("capacity " + std::to_string(capacity) + " must lie in 1.." + std::to_string(kMaxCapacity));
  if (!(drag >= 0.0f) || !(growth >= 0.0f) || !std::isfinite(rise))
    problems.push_back("drag and growth must be 0 or more and rise a number");
}

}  // namespace rw
