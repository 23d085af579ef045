#pragma once

namespace rw {
class Registry;
// The sounds and marks of driving: squeal, thumps, dust, skid marks, the engine, knocks and crashes.
void registerDrivingComponents(Registry& r);
}  // namespace rw
