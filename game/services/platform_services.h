#pragma once
// The platform services the games-service wrapper reaches: the online games
// service client, the bridge to the platform's application interface and the
// native dialogs. Each is nullptr on a device without it.

#include "platform/engine/engine.h"
#include "platform/services/dialogs/native_dialogs.h"
#include "platform/services/games/app_bridge.h"
#include "platform/services/games/games_service.h"

namespace rw {

inline games::GamesService* gamesService() { return Engine::current().service<games::GamesService>(); }
inline games::AppBridge* appBridge() { return Engine::current().service<games::AppBridge>(); }
inline dialogs::NativeDialogs* nativeDialogs() { return Engine::current().service<dialogs::NativeDialogs>(); }

}  // namespace rw
