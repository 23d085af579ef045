/*
 * Switches the listed icons off and then, if the manager's date check passes, on again. A missing
 * manager needs no branch, and references that resolve to null are skipped.
 */
#include "game/ads/marketing_icon_script.h"

#include "game/ads/ad_manager.h"
#include "platform/engine/game_object.h"

namespace rw {

namespace {
void showIcons(const std::vector<ObjectRef>& icons, bool shown) {
  for (const ObjectRef& icon : icons) {
    if (GameObject* o = icon.get()) o->setActive(shown);
  }
}
}  // namespace

void MarketingIconScript::start() {
  showIcons(marketingICONS, false);
  AdManager* ads = AdManager::Instance();
  if (ads && ads->ShowAdsForTimeCheck()) showIcons(marketingICONS, true);
}

}  // namespace rw
