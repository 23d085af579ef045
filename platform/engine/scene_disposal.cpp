#include "platform/engine/scene_disposal.h"

#include <system_error>

#include "platform/engine/scene_files.h"

namespace rw {

SceneDisposal::~SceneDisposal() {
  if (worker_.joinable()) worker_.join();
}

void SceneDisposal::dispose(std::unique_ptr<PreparedScene> scene) {
  if (!scene) return;
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread([doomed = std::move(scene)]() mutable { doomed.reset(); });
  } catch (const std::system_error&) {
    // No thread to be had: the lambda (and the scene with it) is already gone.
  }
}

}  // namespace rw
