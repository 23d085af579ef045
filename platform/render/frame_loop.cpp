/*
 * Calls the step over and over on desktop, timing each frame with a steady clock that never runs
 * backwards.
 */
#include "platform/render/frame_loop.h"

#ifndef __EMSCRIPTEN__
#include <chrono>

namespace rw::render {

bool runFrames(FrameStep step) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!step(seconds)) return true;
  }
}

}  // namespace rw::render
#endif
