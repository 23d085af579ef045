#pragma once
// Where the advert code finds what the platform gives it: the three advert
// networks and the device's clock. Either may be missing (a test without
// networks, a build without a clock); then nothing of a network is ready and
// the clock is the system's.

#include "platform/services/ads/ad_networks.h"
#include "platform/services/device_clock.h"

namespace rw {

const ads::AdNetworks& adNetworks();
LocalDateTime deviceNow();

}  // namespace rw
