#pragma once
// Which point lights a frame draws with: of the lights shining in the loaded
// scenes, those whose reach comes nearest the camera, at most
// kMaxPointLights of them, nearest first. Lights kept for the dark count only
// when `environment.night` is set. Given what the camera sees, a light whose
// reach lies wholly out of view, or beyond the fog's end where nothing shows,
// is left out: it would light no pixel of the frame, and every light taken
// costs every pixel, so a road of street lamps gets the ones ahead of the car.

#include <glm/vec3.hpp>

#include "platform/scene/environment.h"
#include "platform/scene/frustum.h"

namespace rw {
class Engine;
}

namespace rw::render {

// Fills `environment.pointLights` and its count for a camera at `cameraPosition`;
// `view` (if any) is what that camera sees.
void gatherPointLights(const Engine& engine, glm::vec3 cameraPosition, Environment& environment,
                       const Frustum* view = nullptr);

}  // namespace rw::render
