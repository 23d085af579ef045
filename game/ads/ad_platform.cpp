/*
 * Looks up the engine's services on each call and falls back to a default when the engine or the
 * service is absent, so callers need no null check.
 */
#include "game/ads/ad_platform.h"

#include "platform/engine/engine.h"

namespace rw {

const ads::AdNetworks& adNetworks() {
  static const ads::AdNetworks kNone;
  if (!Engine::exists()) return kNone;
  const ads::AdNetworks* provided = Engine::current().service<ads::AdNetworks>();
  return provided ? *provided : kNone;
}

LocalDateTime deviceNow() {
  if (Engine::exists()) {
    if (const DeviceClock* clock = Engine::current().service<DeviceClock>()) return clock->now();
  }
  return DeviceClock().now();
}

}  // namespace rw
