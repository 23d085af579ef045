/*
 * Adds two component types to a registry, looking each name up first so that a repeat call does
 * not add it a second time.
 */
#include "platform/services/register_local_services.h"

#include "platform/engine/reflection.h"
#include "platform/services/dialogs/local_native_dialogs.h"
#include "platform/services/games/games_overlay.h"

namespace rw {

void registerLocalServiceComponents(Registry& registry) {
  if (!registry.find("LocalGamesOverlay")) registry.add<games::LocalGamesOverlay>("LocalGamesOverlay");
  if (!registry.find("NativeDialogBox")) registry.add<dialogs::NativeDialogBox>("NativeDialogBox");
}

}  // namespace rw
