/*
 * Answers a crash or fail trigger by starting the effects that are set, then writing what was hit
 * and the speed to the progress store. An unset effect is passed over and the record is still
 * written.
 */
#include "game/driving/crash_feedback.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/progress/keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"

namespace rw {

std::string crashSiteName(const std::string& objectName) {
  size_t end = objectName.size();
  while (end > 0 && objectName[end - 1] >= '0' && objectName[end - 1] <= '9') --end;
  // "Pond12" becomes "Pond", but a name of digits alone, such as "42", is kept whole rather than
  // cut to nothing.
  return end == 0 ? objectName : objectName.substr(0, end);
}

void CrashFeedback::onTriggerEnter(GameObject& other) {
  if (other.tag() != "GameOver" && other.tag() != "Fail") return;
  if (ParticleBurst* sparks = burst.get()) {
    sparks->gameObject().setActive(true);
    sparks->Play();
  }
  if (AudioSource* sound = impact.get()) sound->play();
  if (CameraShake* camera = shake.get()) camera->kick(1.0f);
  const Rigidbody* body = gameObject().getComponent<Rigidbody>();
  const float speedKmh = body ? glm::length(body->velocity()) * 3.6f : 0.0f;
  // lround has no defined result for NaN or infinity, so such a speed counts as 0; 13.9 m/s is
  // 50.04 km/h and is stored as 50.
  const int wholeKmh = std::isfinite(speedKmh) ? int(std::lround(speedKmh)) : 0;
  logLine("crashed into " + other.name() + " at " + std::to_string(wholeKmh) + " km/h");
  auto together = progress::store().transaction();
  progress::set(progress::kCrashInto, crashSiteName(other.name()));
  progress::set(progress::kCrashSpeedKmh, wholeKmh);
}

void CrashFeedback::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Rigidbody>()) problems.push_back("needs a Rigidbody on the same object");
}

}  // namespace rw
