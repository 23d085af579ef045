#pragma once
// Decides which pairs of bodies are worth testing for contact at all.
// Internal to physics.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace rw::physics {

// Two triggers never meet, two static bodies never meet, and two solid bodies
// meet only if one of them is dynamic. A trigger meets any non-trigger body
// except a static one when it is static itself.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace rw::physics
