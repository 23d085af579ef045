/*
 * Picks per-user folders from SDL or the environment, with a fallback for when the first choice is
 * missing.
 */
#include "app/user_folders.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace rw {

std::filesystem::path userDataFolder() {
  if (char* pref = SDL_GetPrefPath("Ridgeway", "Ridgeway")) {
    std::filesystem::path dir(pref);
    SDL_free(pref);
    return dir;
  }
  return std::filesystem::current_path();
}

std::filesystem::path defaultLogPath() { return userDataFolder() / "ridgeway.log"; }

std::filesystem::path userCacheFolder() {
  // A relative value is ignored, here and for HOME, so neither can make the cache depend on the
  // working folder.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') return std::filesystem::path(cache) / "ridgeway";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::filesystem::path(home) / ".cache" / "ridgeway";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "ridgeway";
}

}  // namespace rw
