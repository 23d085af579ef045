#pragma once
// The platform's games app, which the online games service needs on the
// device: its package identifier and its page in the store.

namespace rw::games {

inline constexpr const char* kGamesAppPackage = "com.orvel.gamehall";
inline constexpr const char* kGamesAppStorePage = "https://play.google.com/store/apps/details?id=com.orvel.gamehall";

}  // namespace rw::games
