#pragma once
// Rays against boxes, answered exactly. Bullet casts a ray at a box as a
// convex cast that converges only to within its margin: its GJK cast goes
// straight through a third of the rays aimed at a road slab a few
// centimetres thick, and its default cast stops up to 4 mm above the top.
// A wheel on such a slab would drop and jolt. So the world's rays and the
// wheel rays test every object made of boxes themselves and leave only the
// other shapes to Bullet.

#include <btBulletCollisionCommon.h>

namespace rw::physics {

class BoxRayHits {
 public:
  BoxRayHits(const btVector3& from, const btVector3& to) : from_(from), to_(to) {}

  // True when the object is made of boxes only (one box, or a compound of
  // boxes): its hit, if nearer than any before, is kept and Bullet need not
  // test it.
  bool take(const btCollisionObject& object);

  // Puts the nearest box hit into Bullet's result where it is nearer.
  void mergeInto(btCollisionWorld::ClosestRayResultCallback& result) const;

 private:
  void testBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& placement);

  btVector3 from_;
  btVector3 to_;
  const btCollisionObject* nearest_ = nullptr;
  btScalar fraction_ = 1.0;
  btVector3 normal_{0, 1, 0};
};

}  // namespace rw::physics
