#pragma once
// The fixed waits behind the loading panels and the splash. They last exactly
// as long as their screens give them, unless the player has turned "Short
// waits" on in the settings; then each lasts at most kShortWaitSeconds.

#include <algorithm>

#include "game/progress/keys.h"

namespace rw::progress {

inline constexpr double kShortWaitSeconds = 1.0;

inline double loadingWait(double seconds) {
  return get(kShortWaits) != 0 ? std::min(seconds, kShortWaitSeconds) : seconds;
}

}  // namespace rw::progress
