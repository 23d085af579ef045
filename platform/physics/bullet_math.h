/*
 * Copies vectors, rotations and poses between glm and Bullet one component at a time, so neither
 * library's memory layout matters.
 */
#pragma once
// Conversions between the game's glm maths and Bullet's. Internal to physics.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rw::physics {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Bullet takes w last, glm's constructor takes it first.
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

inline glm::vec3 toGlm(const btVector3& v) {
  // The casts are needed where btScalar is double: braces refuse to narrow.
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}

}  // namespace rw::physics
