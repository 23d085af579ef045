/*
 * Drives an object round a looping list of waypoints by writing its transform directly. In each
 * frame the rays come first, since they may change functionState, which then selects Accell() or
 * Slow(); the waypoint to aim at is picked last. Trigger events move WPindexPointer on between
 * those steps, and loadTargets() can refill the list from a parent's children.
 */
#include "game/behaviours/way_points_tandem.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/vector_math.h"
#include "platform/physics/body_desc.h"

namespace rw {

void WayPointsTandem::start() { functionState = 0; }

void WayPointsTandem::update() {
  rayCastFunction();
  // Accell() never changes functionState, so just one of the two moves the object in a frame, even
  // when Slow() sets the state back to 0.
  if (functionState == 0) Accell();
  if (functionState == 1) Slow();
  // The turn aims at the waypoint chosen here, a frame late: none in the first frame.
  waypoint = waypoints.empty() ? ObjectRef{} : waypoints[static_cast<size_t>(WPindexPointer)];
}

void WayPointsTandem::rayCastFunction() {
  PhysicsSystem* physics = PhysicsSystem::current();
  // Without a physics system functionState keeps its value, so a braking object goes on braking
  // until Slow() ends it.
  if (!physics) return;
  const glm::vec3 p = transform().position();
  const glm::vec3 f = transform().forward();
  // Offsets along world x, whichever way the object faces.
  const glm::vec3 starts[3] = {{p.x + kRaySpread, p.y + kRayHeight, p.z},
                               {p.x, p.y + kRayHeight, p.z},
                               {p.x - kRaySpread, p.y + kRayHeight, p.z}};
  bool lastHit = false;
  for (const glm::vec3& start : starts) {
    // The rays start inside this object's own body: it is left out.
    const std::optional<RaycastHit> found =
        physics->rayCast(start, f, kRayLength, physics::kDefaultRaycastLayers, &gameObject());
    lastHit = found.has_value();
    if (!found) continue;
    hit = found;
    applyBrak(*found);
  }
  if (!lastHit) functionState = 0;
}

void WayPointsTandem::applyBrak(const RaycastHit& rayHit) {
  if (!rayHit.object) return;
  const std::string& tag = rayHit.object->tag();
  if (tag == "Hardle" || tag == "Truck") functionState = 1;
}

void WayPointsTandem::Accell() {
  Transform& t = transform();
  const float dt = static_cast<float>(Engine::current().clock().deltaTime());
  if (GameObject* target = waypoint.get(); target && smoothRotation) {
    const glm::vec3 towards = target->transform().position() - t.position();
    // A target at the object's own position gives no direction to look in, so the rotation is left
    // alone.
    if (glm::dot(towards, towards) > 1e-12f) {
      const glm::quat aim = lookRotation(towards);
      // This is a share of the turn still left: a 0.02 s frame at damping 6 covers 0.12 of it. The
      // clamp keeps a long frame from turning past the aim.
      t.setRotation(glm::slerp(t.rotation(), aim, clamp01(dt * rotationDamping)));
    }
  }
  // With the default accel this adds 0.64, so from rest the 16th frame moves at 10.24 before the
  // cap brings the speed to 10.
  currentSpeed += accel * accel;  // per frame, whatever the frame's length
  t.setPosition(t.position() + t.forward() * (dt * currentSpeed));
  if (currentSpeed >= speedLimit) currentSpeed = speedLimit;  // after the move
}

void WayPointsTandem::Slow() {
  Transform& t = transform();
  const float dt = static_cast<float>(Engine::current().clock().deltaTime());
  currentSpeed *= inertia;
  t.setPosition(t.position() + t.forward() * (dt * currentSpeed));
  // Multiplying alone would never reach zero, hence the cut-off. From 10 with the default inertia,
  // 22 braking frames in a row get there.
  if (currentSpeed <= minSpeed) {
    currentSpeed = 0.0f;
    functionState = 0;
  }
}

void WayPointsTandem::onTriggerEnter(GameObject& other) {
  if (other.tag() != "signal") return;
  functionState = 1;
  ++WPindexPointer;
  // Three waypoints give 0, 1, 2, 0; an empty list holds the index at 0.
  if (WPindexPointer >= static_cast<int>(waypoints.size())) WPindexPointer = 0;
}

void WayPointsTandem::loadTargets() {
  GameObject* parent = targetPoints.get();
  if (!parent) {
    logLine("WayPointsTandem: " + gameObject().path() + ": targetPoints is not set; waypoints left as they were");
    return;
  }
  // Fewer children than waypoints: the rest stay as they were.
  const size_t count = std::min(waypoints.size(), parent->childCount());
  for (size_t i = 0; i < count; ++i) waypoints[i] = parent->child(i)->ref();
  if (count < waypoints.size()) {
    logLine("WayPointsTandem: " + gameObject().path() + ": targetPoints has " + std::to_string(parent->childCount()) +
            " children for " + std::to_string(waypoints.size()) + " waypoints; the last " +
            std::to_string(waypoints.size() - count) + " left as they were");
  }
}

void WayPointsTandem::checkContent(std::vector<std::string>& problems) const {
  if (waypoints.empty()) problems.push_back("waypoints is empty: the route needs at least one waypoint");
  for (size_t i = 0; i < waypoints.size(); ++i) {
    if (!waypoints[i]) problems.push_back("waypoints[" + std::to_string(i) + "] names no object");
  }
}

}  // namespace rw
