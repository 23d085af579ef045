#pragma once
// Local position, rotation and scale of an object; world values are derived
// through the parents. Right-handed, y up, an object looks along its +z.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

class GameObject;

// How far from the world's centre (in metres) any scene places, sizes or
// scales anything; content beyond it is refused, because physics and drawing
// lose all precision out there.
constexpr float kWorldBound = 100000.0f;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  glm::vec3 localPosition() const { return position_; }
  glm::quat localRotation() const { return rotation_; }
  glm::vec3 localScale() const { return scale_; }
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat q);
  void setLocalScale(glm::vec3 s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 world);
  void setRotation(glm::quat world);

  glm::mat4 localToWorld() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(-1, 0, 0); }

  // Turns the object so that its +z points at `worldPoint`, keeping `up` up.
  void lookAt(glm::vec3 worldPoint, glm::vec3 up = {0, 1, 0});
  // Rotates about a vertical axis through `worldPoint` by `degrees`.
  void rotateAround(glm::vec3 worldPoint, glm::vec3 axis, float degrees);

  // Bumped by every write; lets physics tell game moves from its own.
  uint64_t version() const { return version_; }
  void markMoved() { ++version_; }

 private:
  const Transform* parentTransform() const;

  GameObject* owner_;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1, 0, 0, 0};
  glm::vec3 scale_{1.0f};
  uint64_t version_ = 0;
};

// Heading about the vertical axis in degrees, 0 to 360; 0 looks along +z.
float headingDegrees(glm::quat rotation);
float pitchDegrees(glm::quat rotation);
// Rotation from angles in degrees: yaw about y, then pitch about x, then roll about z.
glm::quat eulerDegrees(float pitch, float yaw, float roll);

}  // namespace rw
