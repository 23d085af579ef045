/*
 * Estimates speed from the distance moved per frame, smooths it, and maps it linearly onto the
 * pitch of the AudioSource beside it.
 */
#include "platform/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace rw {
namespace {
constexpr float kTeleportMetres = 25.0f;  // a jump this long in one frame is a placement, not driving
constexpr float kFollowPerSecond = 5.0f;  // how quickly the note follows the speed
}  // namespace

void EngineSound::onEnable() {
  // Starts measuring here, so movement made while disabled is not read as speed.
  lastPosition_ = transform().position();
  speedKmh_ = 0.0f;
}

void EngineSound::update() {
  const float dt = float(Engine::current().clock().deltaTime());
  const glm::vec3 position = transform().position();
  const float moved = glm::distance(position, lastPosition_);
  // Stored before the dt check, so movement during a zero-time frame is dropped, not charged to
  // the next.
  lastPosition_ = position;
  if (dt <= 0.0f) return;
  // 0.5 m in 0.02 s is 25 m/s, or 90 km/h.
  const float measured = moved > kTeleportMetres ? speedKmh_ : moved / dt * 3.6f;
  // At dt 0.02 this closes a tenth of the gap; the cap at 1 prevents overshoot on long frames.
  speedKmh_ += (measured - speedKmh_) * std::min(1.0f, dt * kFollowPerSecond);
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  const float top = topSpeedKmh > 1.0f ? topSpeedKmh : 1.0f;
  const float pitch = idlePitch + (maxPitch - idlePitch) * std::clamp(speedKmh_ / top, 0.0f, 1.0f);
  if (std::abs(pitch - source->pitch) > 0.002f) source->setPitch(pitch);
}

void EngineSound::checkContent(std::vector<std::string>& problems) const {
  if (!(idlePitch > 0.0f) || !(maxPitch > 0.0f)) problems.push_back("idlePitch and maxPitch must be above 0");
  if (!(topSpeedKmh > 0.0f)) problems.push_back("topSpeedKmh must be above 0");
  if (!gameObject().getComponent<AudioSource>()) problems.push_back("needs an AudioSource on the same object");
}

}  // namespace rw
