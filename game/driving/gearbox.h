#pragma once
// A plain automatic gearbox, enough for the engine's sound: each gear reaches
// the engine's redline at its top speed, it shifts up near the redline and
// down when the revs sag, and the revs follow the road speed in the gear
// engaged (with the clutch slipping at a standstill).

#include <vector>

namespace rw::driving {

struct GearboxSettings {
  std::vector<float> gearTopKmh;  // the speed at the redline in each gear, lowest first
  float idleRpm = 900.0f;
  float redlineRpm = 6500.0f;
  float shiftUpShare = 0.9f;     // share of the redline at which it shifts up
  float shiftDownShare = 0.45f;  // share under which it shifts down
};

class Gearbox {
 public:
  // Steps to the road speed `speedKmh` (absolute) with the throttle 0..1;
  // true when it changed gear.
  bool step(const GearboxSettings& settings, float speedKmh, float throttle);
  int gear() const { return gear_; }  // 1 = first
  // What the revs would be in the gear engaged, before any smoothing.
  float rpm() const { return rpm_; }
  void reset() { gear_ = 1; rpm_ = 0.0f; }

 private:
  float rpmIn(const GearboxSettings& settings, int gear, float speedKmh) const;

  int gear_ = 1;
  float rpm_ = 0.0f;
};

}  // namespace rw::driving
