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
  // The body was put somewhere else: a pair of it that has no contact in the
  // next step has ended, without the few steps of grace a moving pair gets.
  void teleported(uint32_t slot);

 private:
  struct Touching {
    // Both slots of the pair, lower one in the high half: sorting by key
    // sorts by (a, b).
    uint64_t key;
    int missedSteps;  // steps in a row without a contact point
  };
  std::vector<Touching> touching_;  // sorted by key
  std::vector<uint32_t> teleported_;  // slots put elsewhere since the last update
};

}  // namespace rw::physics
