/*
 * Finds the body record behind each broadphase proxy and turns the pair down at the first rule
 * that fails, so later checks can rely on two distinct, non-empty bodies.
 */
#include "platform/physics/pair_filter.h"

#include "platform/physics/body_record.h"

namespace rw::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const BodyRecord* a = recordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const BodyRecord* b = recordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b || a == b) return false;
  if (a->shape.empty || b->shape.empty) return false;
  if (a->trigger && b->trigger) return false;
  const Motion motionA = a->motion();
  const Motion motionB = b->motion();
  if (motionA == Motion::Static && motionB == Motion::Static) return false;
  // Must come before the dynamic test: a kinematic trigger over a static body passes here, though
  // neither is dynamic.
  if (a->trigger || b->trigger) return true;
  return motionA == Motion::Dynamic || motionB == Motion::Dynamic;
}

}  // namespace rw::physics
