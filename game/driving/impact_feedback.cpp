/*
 * Filters collisions by tag and closing speed, then lets that one speed set the volume, the camera
 * kick and whether sparks fly.
 */
#include "game/driving/impact_feedback.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/driving/wheel_reading.h"
#include "platform/engine/collision.h"
#include "platform/engine/game_object.h"

namespace rw {

void ImpactFeedback::onCollisionEnter(const Collision& collision) {
  if (!collision.other) return;
  const std::string& tag = collision.other->tag();
  if (std::find(quietTags.begin(), quietTags.end(), tag) != quietTags.end()) return;
  const float speed = glm::length(collision.relativeVelocity);
  // Written as a negated test so that a NaN speed is turned away too.
  if (!(speed >= minSpeed)) return;
  const float hard = driving::ramp(speed, minSpeed, fullSpeed);
  ++hits;
  if (AudioSource* sound = hit.get()) {
    sound->setVolume(minVolume + (1.0f - minVolume) * hard);
    sound->play();
  }
  // With the default maxShake the kick is 0.2 when hard is 0 and 0.8 when it is 1.
  if (CameraShake* camera = shake.get()) camera->kick(maxShake * (0.25f + 0.75f * hard));
  ParticleBurst* burst = sparks.get();
  if (burst && speed >= sparksSpeed) {
    // Without contact points the burst plays wherever it already stands.
    if (!collision.contacts.empty()) burst->gameObject().transform().setPosition(collision.contacts.front().point);
    burst->gameObject().setActive(true);
    burst->Play();
  }
}

void ImpactFeedback::checkContent(std::vector<std::string>& problems) const {
  if (!(fullSpeed > minSpeed)) problems.push_back("fullSpeed must be above minSpeed");
}

}  // namespace rw
