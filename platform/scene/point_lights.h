#pragma once
// Which point lights a frame draws with: of the lights shining in the loaded
// scenes, those whose reach comes nearest the camera, at most
// kMaxPointLights of them, nearest first. Lights kept for the dark count only
// when `environment.night` is set.

#include <glm/vec3.hpp>

#include "platform/scene/environment.h"

namespace rw {
class Engine;
}

namespace rw::render {

// Fills `environment.pointLights` and its count for a camera at `cameraPosition`.
void gatherPointLights(const Engine& engine, glm::vec3 cameraPosition, Environment& environment);

}  // namespace rw::render
