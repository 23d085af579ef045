/*
 * Derives an object's world placement from its local position, rotation and scale by walking up
 * the parents on each call, with nothing cached. World setters convert into the parent's space and
 * go through the local setters, which end in touchSubtree so that the whole subtree counts as
 * moved. The free functions convert between quaternions and angles in degrees.
 */
#include "platform/engine/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace rw {

namespace {
void touchSubtree(GameObject& object);
}

const Transform* Transform::parentTransform() const {
  GameObject* parent = owner_->parent();
  return parent ? &parent->transform() : nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
  position_ = p;
  touchSubtree(*owner_);
}

void Transform::setLocalRotation(glm::quat q) {
  rotation_ = glm::normalize(q);
  touchSubtree(*owner_);
}

void Transform::setLocalScale(glm::vec3 s) {
  scale_ = s;
  touchSubtree(*owner_);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_) *
                    glm::scale(glm::mat4(1.0f), scale_);
  const Transform* parent = parentTransform();
  return parent ? parent->localToWorld() * local : local;
}

// The parent's matrix alone is enough, because an object's own rotation and scale do not shift its
// origin.
glm::vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? glm::vec3(parent->localToWorld() * glm::vec4(position_, 1.0f)) : position_;
}

glm::quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() * rotation_ : rotation_;
}

// Multiplies axis by axis and leaves rotations out, so it is approximate below a turned parent
// with uneven scale.
glm::vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  return parent ? parent->lossyScale() * scale_ : scale_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* parent = parentTransform();
  if (parent) {
    // Needs an invertible parent matrix, so no scale above may be zero. With a parent at x 10
    // scaled by 2, world x 14 becomes local x 2.
    setLocalPosition(glm::vec3(glm::inverse(parent->localToWorld()) * glm::vec4(world, 1.0f)));
  } else {
    setLocalPosition(world);
  }
}

void Transform::setRotation(glm::quat world) {
  const Transform* parent = parentTransform();
  setLocalRotation(parent ? glm::inverse(parent->rotation()) * world : world);
}

void Transform::lookAt(glm::vec3 worldPoint, glm::vec3 up) {
  glm::vec3 dir = worldPoint - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // Within about 0.8 degrees of `up` the sideways axis would vanish, so +z stands in for the
  // default +y.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
  // quatLookAtLH maps +z onto the direction, which is our forward convention.
  setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::rotateAround(glm::vec3 worldPoint, glm::vec3 axis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The turn multiplies from the left because it is in world space; `axis` may have any length but
  // zero.
  setPosition(worldPoint + turn * (position() - worldPoint));
  setRotation(turn * rotation());
}

float headingDegrees(glm::quat rotation) {
  glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  float deg = glm::degrees(std::atan2(f.x, f.z));
  // atan2 gives -180 to 180, so looking along -x turns from -90 into 270.
  if (deg < 0) deg += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 in the addition above and has to
  // become 0.
  if (deg >= 360.0f) deg -= 360.0f;
  return deg;
}

float pitchDegrees(glm::quat rotation) {
  // Rounding can push f.y slightly past 1, where asin would give not a number, hence the clamp.
  glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  // Positive pitch looks down, as with a rotation about +x.
  return glm::degrees(std::asin(glm::clamp(-f.y, -1.0f, 1.0f)));
}

glm::quat eulerDegrees(float pitch, float yaw, float roll) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

namespace {
// Children's world values follow from this object's, so their versions must rise too, although
// their local values stay the same.
void touchSubtree(GameObject& object) {
  object.transform().markMoved();
  if (Engine::exists()) Engine::current().noteMoved(object);
  for (size_t i = 0; i < object.childCount(); ++i) touchSubtree(*object.child(i));
}
}  // namespace

}  // namespace rw
