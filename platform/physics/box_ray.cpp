/*
 * Finds the nearest hit of one ray on objects built only of boxes. Objects are offered to take()
 * one by one, and each box in them goes through a slab test that keeps the object, fraction and
 * normal of the nearest hit so far. After the last one, mergeInto() hands that hit to a Bullet
 * result. Fractions run from 0 at from_ to 1 at to_, as Bullet's do, so the two compare directly.
 */
#include "platform/physics/box_ray.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace rw::physics {
namespace {

bool madeOfBoxes(const btCollisionShape& shape) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  }
  // A compound without children passes the loop untested, so it is refused here.
  return compound.getNumChildShapes() > 0;
}

}  // namespace

bool BoxRayHits::take(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || !madeOfBoxes(*shape)) return false;
  const btTransform& world = object.getWorldTransform();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    testBox(object, static_cast<const btBoxShape&>(*shape), world);
    return true;
  }
  const auto& compound = static_cast<const btCompoundShape&>(*shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    testBox(object, static_cast<const btBoxShape&>(*compound.getChildShape(i)), world * compound.getChildTransform(i));
  }
  return true;
}

// The slab test in the box's own frame. A ray that starts inside the box hits
// it at once, through the face nearest its start, as Bullet's cast does.
void BoxRayHits::testBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& placement) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 start = placement.invXform(from_);
  // Not normalised, so the slab distances below are fractions of the whole ray.
  const btVector3 along = placement.invXform(to_) - start;
  btScalar enter = 0.0;
  btScalar leave = 1.0;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces: dividing would blow up. The ray misses if it starts outside
    // them, else this axis sets no limit.
    if (btFabs(along[axis]) < SIMD_EPSILON) {
      if (btFabs(start[axis]) > half[axis]) return;
      continue;
    }
    // With half 0.1, start 2 and along -4 this gives 0.525 and 0.475; swapped, the ray enters at
    // 0.475.
    btScalar near = (-half[axis] - start[axis]) / along[axis];
    btScalar far = (half[axis] - start[axis]) / along[axis];
    if (near > far) btSwap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = axis;
    }
    if (far < leave) leave = far;
    if (enter > leave) return;
  }
  if (enter >= fraction_) return;
  btVector3 localNormal(0, 0, 0);
  // Still -1 when no face was crossed after the start, so the ray began inside.
  if (enterAxis >= 0) {
    localNormal[enterAxis] = along[enterAxis] > 0 ? -1.0 : 1.0;
  } else {
    int nearestFace = 0;
    btScalar leastDepth = BT_LARGE_FLOAT;
    for (int axis = 0; axis < 3; ++axis) {
      const btScalar depth = half[axis] - btFabs(start[axis]);
      if (depth < leastDepth) {
        leastDepth = depth;
        nearestFace = axis;
      }
    }
    localNormal[nearestFace] = start[nearestFace] >= 0 ? 1.0 : -1.0;
  }
  nearest_ = &object;
  fraction_ = enter;
  normal_ = placement.getBasis() * localNormal;
}

void BoxRayHits::mergeInto(btCollisionWorld::ClosestRayResultCallback& result) const {
  // On a tie Bullet's own hit stays.
  if (!nearest_ || (result.hasHit() && result.m_closestHitFraction <= fraction_)) return;
  result.m_collisionObject = nearest_;
  result.m_closestHitFraction = fraction_;
  result.m_hitNormalWorld = normal_;
  result.m_hitPointWorld = from_.lerp(to_, fraction_);
}

}  // namespace rw::physics
