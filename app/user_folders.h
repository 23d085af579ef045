#pragma once
// Where the game keeps the player's files: progress and the log in the user's
// data folder (SDL's preference path), the no-display demo's pictures and the
// prepared collision meshes ("collision") in the user's cache folder, so that
// nothing lands in the folder the game was started from.

#include <filesystem>

namespace rw {

// The user's data folder for the game (created on demand); the working folder when SDL has none.
std::filesystem::path userDataFolder();
// The log of a played game: ridgeway.log in the user's data folder.
std::filesystem::path defaultLogPath();
// $XDG_CACHE_HOME/ridgeway, ~/.cache/ridgeway, or the temporary folder's ridgeway.
std::filesystem::path userCacheFolder();

}  // namespace rw
