#include "game/driving/engine_note.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {
namespace {
constexpr float kRevsPerSecond = 9.0f;    // how quickly the heard revs follow the gearbox
constexpr float kLoadPerSecond = 8.0f;    // and the mix follows the throttle
constexpr float kAirRevShare = 0.85f;     // share of the redline a car revved in the air races to
constexpr float kDipLoadShare = 0.25f;    // share of the load left at the bottom of a shift's dip
constexpr float kIdleLayerFloor = 0.35f;  // the smooth loop never falls below this share, so the note stays full
}  // namespace

driving::GearboxSettings EngineNote::settings() const {
  return {gearTopKmh, idleRpm, redlineRpm};
}

void EngineNote::onEnable() {
  gearbox_.reset();
  gear = 1;
  rpm = idleRpm;
  dipLeft_ = 0.0f;
  load_ = 0.0f;
  shifts_ = 0;
}

void EngineNote::update() {
  const float dt = float(engine().clock().deltaTime());
  if (dt <= 0.0f) return;
  const VehicleController* car = gameObject().getComponent<VehicleController>();
  const float throttle = car ? std::clamp(std::abs(car->throttle()), 0.0f, 1.0f) : 0.0f;
  const float speed = car ? car->speedKmh() : 0.0f;
  if (gearbox_.step(settings(), speed, throttle)) {
    ++shifts_;
    dipLeft_ = shiftDipSeconds;
  }
  gear = gearbox_.gear();
  float wantedRpm = gearbox_.rpm();
  if (car && car->groundedWheels() == 0 && throttle > 0.0f)
    wantedRpm = std::max(wantedRpm, idleRpm + (redlineRpm - idleRpm) * kAirRevShare * throttle);
  rpm += (wantedRpm - rpm) * std::min(1.0f, dt * kRevsPerSecond);

  float wantedLoad = throttle;
  if (dipLeft_ > 0.0f) {
    dipLeft_ -= dt;
    wantedLoad *= kDipLoadShare;
  }
  load_ += (wantedLoad - load_) * std::min(1.0f, dt * kLoadPerSecond);

  const float revs = std::clamp((rpm - idleRpm) / std::max(redlineRpm - idleRpm, 1.0f), 0.0f, 1.0f);
  const float pitch = idlePitch + (redlinePitch - idlePitch) * revs;
  // Louder with the revs and the load, as an engine is.
  const float loudness = volume * (0.55f + 0.25f * revs + 0.2f * load_);
  if (AudioSource* smooth = idleLoop.get()) {
    if (std::abs(smooth->pitch - pitch) > 0.002f) smooth->setPitch(pitch);
    smooth->setVolume(loudness * (kIdleLayerFloor + (1.0f - kIdleLayerFloor) * (1.0f - load_)));
  }
  if (AudioSource* rough = loadLoop.get()) {
    if (std::abs(rough->pitch - pitch) > 0.002f) rough->setPitch(pitch);
    rough->setVolume(loudness * load_);
  }
}

void EngineNote::checkContent(std::vector<std::string>& problems) const {
  if (gearTopKmh.empty()) problems.push_back("gearTopKmh needs at least one gear");
  for (size_t i = 0; i < gearTopKmh.size(); ++i) {
    if (!(gearTopKmh[i] > 0.0f) || (i > 0 && !(gearTopKmh[i] > gearTopKmh[i - 1])))
      problems.push_back("gearTopKmh[" + std::to_string(i) + "] must be above 0 and above the gear below it");
  }
  if (!(redlineRpm > idleRpm) || !(idleRpm > 0.0f))
    problems.push_back("redlineRpm must be above idleRpm, and both above 0");
  if (const AudioSource* s = idleLoop.get(); s && !s->loop) problems.push_back("idleLoop must be a looped AudioSource");
  if (const AudioSource* s = loadLoop.get(); s && !s->loop) problems.push_back("loadLoop must be a looped AudioSource");
}

}  // namespace rw
