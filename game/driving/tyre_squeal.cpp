/*
 * Drives one looped sound from the car's hardest slip on asphalt. Each update maps the slip to a
 * wanted level, moves level_ towards it, then starts, stops or adjusts the source from level_.
 * Disabling resets both, so the next slide begins from silence.
 */
#include "game/driving/tyre_squeal.h"

#include <algorithm>
#include <cmath>

#include "game/driving/wheel_reading.h"
#include "platform/engine/engine.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {
namespace {
constexpr float kRisePerSecond = 14.0f;  // a slide is heard at once
constexpr float kFallPerSecond = 6.0f;   // and dies away a little slower
constexpr float kStartLevel = 0.04f;     // the loop starts above this level
constexpr float kStopLevel = 0.015f;     // and stops below this one
}  // namespace

void TyreSqueal::update() {
  const float dt = float(engine().clock().deltaTime());
  if (dt <= 0.0f) return;
  const VehicleController* car = gameObject().getComponent<VehicleController>();
  float slip = 0.0f;
  if (car && car->speedKmh() >= minSpeedKmh) slip = driving::hardestSlip(*car, driving::OnlyAsphalt);
  const float wanted = driving::ramp(slip, startSlip, fullSlip);
  const float rate = wanted > level_ ? kRisePerSecond : kFallPerSecond;
  // Closes a share of the gap: at dt 0.05 a rise covers 0.7 of it, a fall 0.3. The cap at 1 stops
  // a long frame from overshooting.
  level_ += (wanted - level_) * std::min(1.0f, dt * rate);

  AudioSource* source = squeal.get();
  if (!source) return;
  // The gap between the start and stop levels keeps a level hovering near one of them from
  // switching the loop on and off.
  if (!source->isPlaying() && level_ > kStartLevel) {
    source->setVolume(level_ * maxVolume);
    source->play();
  } else if (source->isPlaying() && level_ < kStopLevel) {
    source->stop();
    source->setVolume(0.0f);
  }
  if (!source->isPlaying()) return;
  source->setVolume(level_ * maxVolume);
  // Pitch follows the slip directly, not the smoothed level, so it falls to minPitch at once while
  // the volume is still fading.
  source->setPitch(minPitch + (maxPitch - minPitch) * driving::ramp(slip, startSlip, fullSlip));
}

void TyreSqueal::onDisable() {
  level_ = 0.0f;
  if (AudioSource* source = squeal.get()) {
    source->stop();
    source->setVolume(0.0f);
  }
}

void TyreSqueal::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<VehicleController>())
    problems.push_back("needs a VehicleController on the same object");
  if (!(fullSlip > startSlip)) problems.push_back("fullSlip must be above startSlip");
  if (const AudioSource* source = squeal.get(); source && !source->loop)
    problems.push_back("squeal must be a looped AudioSource");
}

}  // namespace rw
