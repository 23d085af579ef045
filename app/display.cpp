#include "app/display.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace rw {

DisplayProbe probeDisplay() {
  DisplayProbe probe;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    probe.reason = SDL_GetError();
    return probe;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  probe.driver = driver ? driver : "";
  // Drivers that draw into memory show nothing to anyone.
  probe.available = probe.driver != "offscreen" && probe.driver != "dummy" && probe.driver != "evdev";
  if (!probe.available) probe.reason = "SDL's video driver is \"" + probe.driver + "\", which draws into memory";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return probe;
}

void useOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // No GPU to find without a display: Mesa's software renderer draws.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

}  // namespace rw
