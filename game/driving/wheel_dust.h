#pragma once
// Dust thrown up behind the wheels: put it on a car beside its
// VehicleController and Rigidbody, with `dust` a ParticleStream (anywhere:
// its particles fly in world space). A rear wheel rolling on dirt, grass or
// sand throws puffs of that ground's colour, more the faster the car goes and
// the harder the tyre slides; a tyre sliding hard on asphalt smokes instead.
// Only the rear wheels throw: the front ones' dust would be lost in theirs,
// and every puff is blended over the whole of its patch of the screen.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/particle_stream.h"

namespace rw {

class WheelDust : public Component {
 public:
  CompRef<ParticleStream> dust;
  glm::vec4 dirtColor{0.62f, 0.50f, 0.36f, 0.75f};
  glm::vec4 grassColor{0.66f, 0.58f, 0.40f, 0.65f};  // torn-up turf: earthier than the grass it flies over
  glm::vec4 sandColor{0.90f, 0.82f, 0.62f, 0.75f};
  glm::vec4 snowColor{0.95f, 0.97f, 1.0f, 0.8f};
  glm::vec4 smokeColor{0.92f, 0.92f, 0.92f, 0.5f};
  float puffsPerMetre = 0.7f;      // per rear wheel on loose ground, at no slip
  float slipPuffsPerSecond = 24.0f;  // more per rear wheel at full slip
  float smokeFromSlip = 0.3f;      // asphalt smokes above this slip
  float minSpeedKmh = 6.0f;
  float size = 0.7f;               // metres across a new puff
  float lifetime = 1.3f;           // seconds

  static void reflect(TypeBuilder<WheelDust>& t) {
    t.field("dust", &WheelDust::dust, kRequired)
        .field("dirtColor", &WheelDust::dirtColor)
        .field("grassColor", &WheelDust::grassColor)
        .field("sandColor", &WheelDust::sandColor)
        .field("snowColor", &WheelDust::snowColor)
        .field("smokeColor", &WheelDust::smokeColor)
        .field("puffsPerMetre", &WheelDust::puffsPerMetre)
        .field("slipPuffsPerSecond", &WheelDust::slipPuffsPerSecond)
        .field("smokeFromSlip", &WheelDust::smokeFromSlip)
        .field("minSpeedKmh", &WheelDust::minSpeedKmh)
        .field("size", &WheelDust::size)
        .field("lifetime", &WheelDust::lifetime);
  }

  void onEnable() override;
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  float unit();  // 0..1, the same sequence on every run

  float owed_[4] = {0, 0, 0, 0};  // puffs due per wheel, carried between frames
  uint32_t noise_ = 0x2545F491u;
};

}  // namespace rw
