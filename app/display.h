#pragma once
// Whether this machine can show the game a window, asked of SDL before the
// game starts. Only SDL video is touched, and it is shut again.

#include <string>

namespace rw {

struct DisplayProbe {
  bool available = false;  // a real display: the game can open a window a player sees
  std::string driver;      // SDL's video driver, when one started
  std::string reason;      // why there is no display
};

DisplayProbe probeDisplay();

// Makes SDL draw into memory (its "offscreen" driver, with Mesa's GL) for
// runs that have no display.
void useOffscreenVideo();

}  // namespace rw
