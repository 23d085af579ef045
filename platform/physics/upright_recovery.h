#pragma once
// Puts a car that has ended on its roof or its side back on its wheels. Put
// it beside the VehicleController: once the car has lain over (tilted more
// than 60 degrees) and nearly still for `seconds` of game time, it is turned
// upright where it lies, facing the way it faced, lifted a little and at
// rest. A car that is still rolling or sliding is left to finish; one that
// lands on its wheels again is never touched.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class UprightRecovery : public Component {
 public:
  float seconds = 2.0f;    // how long it must lie over before it is righted
  float restSpeed = 1.5f;  // m/s: slower than this counts as lying still
  float lift = 1.2f;       // metres it is raised as it is turned, to clear the ground

  static void reflect(TypeBuilder<UprightRecovery>& t) {
    t.field("seconds", &UprightRecovery::seconds)
        .field("restSpeed", &UprightRecovery::restSpeed)
        .field("lift", &UprightRecovery::lift);
  }

  void fixedUpdate() override;
  void onDisable() override { lyingSeconds_ = 0.0f; }
  void checkContent(std::vector<std::string>& problems) const override;

  float lyingSeconds() const { return lyingSeconds_; }  // lying over and still, so far
  int recoveries() const { return recoveries_; }        // times it has righted the car

 private:
  void rightTheCar();

  float lyingSeconds_ = 0.0f;
  int recoveries_ = 0;
};

}  // namespace rw
