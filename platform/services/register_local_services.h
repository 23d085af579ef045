#pragma once

namespace rw {
class Registry;
// The components the local services put in the scene: LocalGamesOverlay and
// NativeDialogBox. Safe to call more than once.
void registerLocalServiceComponents(Registry& registry);
}  // namespace rw
