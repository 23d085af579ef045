#pragma once
// A camera placed like any object: it looks along its own +z (the object's
// forward) with +y up, in the game's right-handed, y-up world. Note that with
// +z forward and +y up, a right-handed frame puts the camera's right at -x.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rw::render {

struct Camera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fovYDegrees = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
};

glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera, float aspect);

// Rotation that looks from `from` towards `target`, keeping `up` up; the
// camera stays as it was when the two points are the same.
glm::quat lookRotation(glm::vec3 from, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// Where a world point lands in a viewport (pixels, origin top-left, y down);
// empty when it lies behind the camera.
std::optional<glm::vec2> worldToViewport(const Camera& camera, glm::ivec2 viewport, glm::vec3 world);

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};
// The ray through a viewport pixel (origin top-left, y down), for picking.
Ray viewportRay(const Camera& camera, glm::ivec2 viewport, glm::vec2 pixel);

}  // namespace rw::render
