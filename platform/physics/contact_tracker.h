#pragma once
// Finds the pairs that began touching in a step by comparing Bullet's contact
// manifolds with the pairs that touched in the step before. Internal to physics.

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "platform/physics/contact.h"

namespace rw::physics {

class ContactTracker {
 public:
  // Reads every manifold of the step just taken and appends to `began` the
  // pairs that touch now and did not before.
  void update(btCollisionDispatcher& dispatcher, std::vector<Contact>& began);
  // Forgets every pair of a body that is leaving the world (or whose slot will
  // be reused), so it is not taken for an old pair.
  void forgetBody(uint32_t slot);

 private:
  // Both slots of a pair, lower one in the high half: sorting by key sorts by
  // (a, b).
  std::vector<uint64_t> touching_;
};

}  // namespace rw::physics
