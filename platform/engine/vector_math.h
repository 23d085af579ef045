#pragma once
// Vector helpers with the engine's conventions for the edge cases.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rw {

// `v` scaled to length 1; the zero vector when `v` is shorter than 1e-5.
glm::vec3 normalizedOrZero(glm::vec3 v);

// Spherical interpolation of vectors: the direction turns from `from`'s
// towards `to`'s by the fraction `t` (clamped to 0..1) while the length goes
// linearly from one length to the other. Opposite directions turn about an
// axis square to them; a zero vector interpolates linearly.
glm::vec3 slerpVectors(glm::vec3 from, glm::vec3 to, float t);

// `value` clamped to 0..1; not a number counts as 0.
float clamp01(float value);

// The rotation that turns an object's forward (+z) onto `direction`, keeping
// `up` up as far as it can; no turn for a zero direction.
glm::quat lookRotation(glm::vec3 direction, glm::vec3 up = {0.0f, 1.0f, 0.0f});

}  // namespace rw
