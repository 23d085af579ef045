// The browser's frame loop: the page calls one frame per animation frame.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "platform/render/frame_loop.h"

namespace rw::render {

namespace {

struct RunningLoop {
  FrameStep step;
  double lastMs = 0.0;
};
std::unique_ptr<RunningLoop> running;

void oneFrame() {
  const double nowMs = emscripten_get_now();
  const double seconds = (nowMs - running->lastMs) / 1000.0;
  running->lastMs = nowMs;
  if (running->step(seconds)) return;
  emscripten_cancel_main_loop();
  running.reset();  // the game and its store close here, saving what is left
  EM_ASM(if (Module.ridgewayEnded) Module.ridgewayEnded(););
}

}  // namespace

bool runFrames(FrameStep step) {
  running = std::make_unique<RunningLoop>(RunningLoop{std::move(step), emscripten_get_now()});
  // 0 frames a second: the browser's own pace (requestAnimationFrame). No
  // simulated endless loop: the caller returns, and what the step holds lives on in it.
  emscripten_set_main_loop(oneFrame, 0, 0);
  return false;
}

}  // namespace rw::render
#endif
