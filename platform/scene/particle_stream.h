#pragma once
// A stream of soft particles that game code feeds one at a time (dust behind
// the wheels, spray): each is launched with a position, velocity, size,
// colour and lifetime and then flies on its own, slowed by air drag, drifting
// up a little, growing and fading. Like a burst it is never stepped: where a
// particle is follows from its launch and the scene's scaled time alone, so a
// paused game shows frozen dust and a headless run repeats exactly. At most
// `capacity` particles live at once; a new one takes the oldest one's place.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/particle.h"

namespace rw {

class ParticleStream : public Component {
 public:
  static constexpr int kMaxCapacity = 2048;

  int capacity = 256;
  float drag = 2.5f;     // share of a particle's launch speed lost per second
  float rise = 0.4f;     // metres per second squared upwards: warm dust drifts up
  float growth = 2.0f;   // a particle ends its life (1 + growth) times the size it started with

  static void reflect(TypeBuilder<ParticleStream>& t) {
    t.field("capacity", &ParticleStream::capacity)
        .field("drag", &ParticleStream::drag)
        .field("rise", &ParticleStream::rise)
        .field("growth", &ParticleStream::growth);
  }

  // Launches one particle now (the engine's scaled time). Values that are not
  // finite, a size or lifetime that is not positive, launch nothing.
  void emit(glm::vec3 position, glm::vec3 velocity, float size, glm::vec4 color, float lifetimeSeconds);
  // Appends the particles alive at scaled time `now`, oldest first.
  void particlesAt(double now, std::vector<render::Particle>& out) const;
  // How many are alive at the engine's current time.
  int livingCount() const;
  void clear() { launches_.clear(); next_ = 0; }

  void onDisable() override { clear(); }
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  struct Launch {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float lifetime;
    double bornAt;
  };
  size_t limit() const;

  std::vector<Launch> launches_;
  size_t next_ = 0;  // where the next launch goes once the stream is full
};

}  // namespace rw
