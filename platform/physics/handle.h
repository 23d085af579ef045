#pragma once
// Ids for things that live inside the physics world. An id carries its slot
// and the slot's generation, so an id kept after its body was removed reads as
// unknown instead of pointing at whatever reuses the slot.

#include <cstdint>

namespace rw::physics {

template <class Tag>
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = none; live handles start at 1

  explicit operator bool() const { return generation != 0; }
  // One number per handle, for use as a map key.
  uint64_t key() const { return (uint64_t{index} << 32) | generation; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

struct BodyTag;
struct VehicleTag;
using BodyId = Handle<BodyTag>;
using VehicleId = Handle<VehicleTag>;

}  // namespace rw::physics
