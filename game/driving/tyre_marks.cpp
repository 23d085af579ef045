/*
 * Turns the state of a car's wheels into skid trails. Each wheel has a trail of its own, which an
 * update either extends or lifts, and disabling the component lifts them all.
 */
#include "game/driving/tyre_marks.h"

#include <string>

#include "game/driving/wheel_reading.h"
#include "platform/engine/engine.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {

void TyreMarks::update() {
  SkidMarks* laid = marks.get();
  const VehicleController* car = gameObject().getComponent<VehicleController>();
  // While the clock stands still, trails are neither extended nor lifted.
  if (!laid || !car || engine().clock().deltaTime() <= 0.0) return;
  const bool moving = car->speedKmh() >= minSpeedKmh;
  for (int i = 0; i < physics::kWheelCount; ++i) {
    const physics::WheelPose wheel = car->wheel(i);
    const int trail = firstTrail + i;
    if (moving && wheel.inContact && wheel.surface == physics::SurfaceKind::Asphalt && wheel.slip >= startSlip) {
      // A tyre that only just slides leaves a faint mark, so a trail never starts with a hard edge.
      const float strength = 0.15f + 0.85f * driving::ramp(wheel.slip, startSlip, fullSlip);
      // With the defaults, slip 0.375 is halfway from 0.15 to 0.6, so the ramp gives 0.5 and the
      // strength is 0.15 + 0.425 = 0.575.
      laid->extend(trail, wheel.contactPoint, wheel.contactNormal, strength);
    } else {
      laid->liftTrail(trail);
    }
  }
}

void TyreMarks::onDisable() {
  if (SkidMarks* laid = marks.get()) {
    for (int i = 0; i < physics::kWheelCount; ++i) laid->liftTrail(firstTrail + i);
  }
}

void TyreMarks::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<VehicleController>())
    problems.push_back("needs a VehicleController on the same object");
  // kTrails is the first index out of range, so the highest firstTrail that passes is kTrails -
  // kWheelCount.
  if (firstTrail < 0 || firstTrail + physics::kWheelCount > SkidMarks::kTrails)
    problems.push_back("firstTrail " + std::to_string(firstTrail) + " leaves no four trails of the marks' " +
                       std::to_string(SkidMarks::kTrails));
}

}  // namespace rw
