#pragma once
// The engine note of a vehicle: put it beside a looped AudioSource (the
// engine_loop clip) on the vehicle. Every frame the source's pitch follows
// how fast the object moves, from idlePitch standing still to maxPitch at
// topSpeedKmh. The speed is measured from the object's own movement, so it
// works for any vehicle, driven or scripted. A paused game leaves the pitch
// where it was.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

#include <glm/vec3.hpp>

namespace rw {

class EngineSound : public Component {
 public:
  float idlePitch = 0.8f;
  float maxPitch = 2.0f;
  float topSpeedKmh = 140.0f;

  static void reflect(TypeBuilder<EngineSound>& t) {
    t.field("idlePitch", &EngineSound::idlePitch).field("maxPitch", &EngineSound::maxPitch)
        .field("topSpeedKmh", &EngineSound::topSpeedKmh);
  }

  void onEnable() override;
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;
  float speedKmh() const { return speedKmh_; }

 private:
  glm::vec3 lastPosition_{0.0f};
  float speedKmh_ = 0.0f;
};

}  // namespace rw
