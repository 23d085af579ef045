#pragma once
// The game's scenes, by the names their files declare.

namespace rw::scenes {
inline constexpr const char* kProfile = "Profile";
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMainMenu = "Main Menu";
inline constexpr const char* kGamePlay = "GamePlay";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr const char* kFreeMode = "FreeMode";
}  // namespace rw::scenes
