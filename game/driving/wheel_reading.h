#pragma once
// What the driving effects read off a car's four wheels.

#include "platform/physics/vehicle_controller.h"

namespace rw::driving {

enum SurfaceFilter { AnySurface, OnlyAsphalt, OnlyLoose };

// Whether a wheel touching `kind` counts for the filter.
bool counts(physics::SurfaceKind kind, SurfaceFilter filter);
// The largest slip (0..1) of the wheels on the ground that the filter counts; 0 with none.
float hardestSlip(const VehicleController& car, SurfaceFilter filter);
// 0 at or below `from`, 1 at or above `to`, smooth between.
float ramp(float value, float from, float to);

}  // namespace rw::driving
