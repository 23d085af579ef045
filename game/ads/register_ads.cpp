/*
 * Adds the advert component types to the registry, each under its class name.
 */
#include "game/ads/register_ads.h"

#include "game/ads/ad_manager.h"
#include "game/ads/marketing_icon_script.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerAdComponents(Registry& r) {
  r.add<AdManager>("AdManager");
  r.add<MarketingIconScript>("MarketingIconScript");
}

}  // namespace rw
