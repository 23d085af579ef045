#include "game/ads/marketing_icon_script.h"

#include "game/ads/ad_manager.h"
#include "game/scene_access.h"

namespace rw {

void MarketingIconScript::start() {
  for (const ObjectRef& icon : marketingICONS) setActive(icon, false);
  AdManager* ads = AdManager::Instance();
  if (ads && ads->ShowAdsForTimeCheck()) {
    for (const ObjectRef& icon : marketingICONS) setActive(icon, true);
  }
}

}  // namespace rw
