/*
 * Builds the view and projection matrices from a camera's pose and lens, and carries points
 * between world space and viewport pixels in both directions. worldToViewport and viewportRay
 * share one product, projection times view, the first applying it and the second its inverse, so
 * both agree on which pixel a point covers. Each result follows from the arguments alone.
 */
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rw::render {
namespace {

float aspectOf(glm::ivec2 viewport) {
  return viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
}

}  // namespace

glm::mat4 viewMatrix(const Camera& camera) {
  // GL looks down -z with +x right; turning half way about y maps that onto
  // the object's +z forward (and its -x right).
  const glm::quat toGl = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) *
                          glm::mat4_cast(glm::normalize(camera.rotation) * toGl);
  return glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& camera, float aspect) {
  // Far is kept at twice near or more, because the depth mapping divides by their difference: near
  // 0.3 with far 0.1 gives far 0.6.
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  const float farPlane = std::max(camera.farPlane, nearPlane * 2.0f);
  const float fov = std::clamp(camera.fovYDegrees, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

glm::quat lookRotation(glm::vec3 from, glm::vec3 target, glm::vec3 up) {
  const glm::vec3 delta = target - from;
  if (glm::dot(delta, delta) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 forward = glm::normalize(delta);
  glm::vec3 side = glm::cross(up, forward);  // the object's +x: left of forward
  // Looking along `up` leaves no sideways direction to normalize, so world z stands in for it.
  if (glm::dot(side, side) < 1e-10f) side = glm::cross(glm::vec3(0, 0, 1), forward);
  side = glm::normalize(side);
  const glm::vec3 trueUp = glm::cross(forward, side);
  return glm::quat_cast(glm::mat3(side, trueUp, forward));
}

std::optional<glm::vec2> worldToViewport(const Camera& camera, glm::ivec2 viewport, glm::vec3 world) {
  const glm::vec4 clip =
      projectionMatrix(camera, aspectOf(viewport)) * viewMatrix(camera) * glm::vec4(world, 1.0f);
  // In a perspective projection w is the distance ahead of the camera; dividing by a negative one
  // would mirror the point into view. Points ahead but off to the side still return pixels outside
  // the viewport.
  if (clip.w <= 1e-6f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec2((ndc.x * 0.5f + 0.5f) * float(viewport.x), (0.5f - ndc.y * 0.5f) * float(viewport.y));
}

Ray viewportRay(const Camera& camera, glm::ivec2 viewport, glm::vec2 pixel) {
  const glm::mat4 inverse =
      glm::inverse(projectionMatrix(camera, aspectOf(viewport)) * viewMatrix(camera));
  const glm::vec2 ndc{pixel.x / float(std::max(viewport.x, 1)) * 2.0f - 1.0f,
                      1.0f - pixel.y / float(std::max(viewport.y, 1)) * 2.0f};
  // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
  // camera's position.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace rw::render
