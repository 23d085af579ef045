#pragma once

namespace rw {
// Puts every component type of the platform and the game into the registry. Safe to call again.
void registerGameComponents();
}  // namespace rw
