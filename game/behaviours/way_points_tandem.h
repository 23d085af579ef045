#pragma once
// Computer-driven traffic: each frame the object moves straight ahead along
// its own forward axis and turns smoothly towards the current waypoint,
// without physics forces (its body is kinematic: it pushes, it is never
// pushed). Three short rays ahead brake it for "Hardle" barriers and "Truck"s;
// "signal" volumes along the route move it on to the next waypoint.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics_system.h"

namespace rw {

class WayPointsTandem : public Component {
 public:
  float accel = 0.8f;           // the speed grows by accel squared each frame
  float inertia = 0.9f;         // factor on the speed each frame while braking
  float speedLimit = 10.0f;     // world units per second
  float minSpeed = 1.0f;        // while braking, at or below this it stops
  float rotationDamping = 6.0f; // share of the turn per second
  bool smoothRotation = true;   // false: it never turns
  ObjectRef targetPoints;       // parent of the waypoints, for loadTargets
  std::vector<ObjectRef> waypoints;

  static void reflect(TypeBuilder<WayPointsTandem>& t) {
    t.field("accel", &WayPointsTandem::accel)
        .field("inertia", &WayPointsTandem::inertia)
        .field("speedLimit", &WayPointsTandem::speedLimit)
        .field("minSpeed", &WayPointsTandem::minSpeed)
        .field("rotationDamping", &WayPointsTandem::rotationDamping)
        .field("smoothRotation", &WayPointsTandem::smoothRotation)
        .field("targetPoints", &WayPointsTandem::targetPoints)
        .field("waypoints", &WayPointsTandem::waypoints)
        .op("loadTargets", &WayPointsTandem::loadTargets);
  }

  // Length of each ray and how far apart, along world x, the three start.
  static constexpr float kRayLength = 8.0f;
  static constexpr float kRaySpread = 0.6f;
  static constexpr float kRayHeight = 0.5f;

  void start() override;
  void update() override;
  void onTriggerEnter(GameObject& other) override;
  void checkContent(std::vector<std::string>& problems) const override;

  // Fills waypoints[i] with the i-th child of targetPoints, for as many as
  // both have; the array keeps its length.
  void loadTargets();

  float speed() const { return currentSpeed; }
  bool braking() const { return functionState == 1; }
  int waypointIndex() const { return WPindexPointer; }

 private:
  void rayCastFunction();
  void applyBrak(const RaycastHit& rayHit);
  void Accell();
  void Slow();

  float currentSpeed = 0.0f;
  int functionState = 0;  // 0 driving, 1 braking
  ObjectRef waypoint;     // the target, refreshed at the end of each frame
  int WPindexPointer = 0;
  std::optional<RaycastHit> hit;  // the last ray's, within the frame
};

}  // namespace rw
