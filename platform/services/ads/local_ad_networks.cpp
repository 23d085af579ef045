/*
 * Builds the three networks over one shared core and drives them from the real-time clock. The
 * networks get the core as a weak reference, so this class decides how long it lives. Loads and
 * shows put their reports on the core's queue, and update() hands over those that are due.
 */
#include "platform/services/ads/local_ad_networks.h"

#include "platform/engine/clock.h"
#include "platform/services/ads/local_ad_core.h"
#include "platform/services/ads/local_kestrel.h"
#include "platform/services/ads/local_pylon.h"
#include "platform/services/ads/local_vexa.h"

namespace rw::ads {

LocalAdNetworks::LocalAdNetworks(const Clock& clock, HouseAdverts adverts, uint32_t seed)
    : clock_(clock),
      core_(std::make_shared<LocalAdCore>(std::move(adverts), seed)),
      pylon_(std::make_unique<LocalPylon>(core_)),
      vexa_(std::make_unique<LocalVexa>(core_)),
      kestrel_(std::make_unique<LocalKestrel>(core_)) {
  // Load delays are added to the screen's time, so that clock is set before a network can be asked
  // for anything.
  core_->screen.tick(clock_.realtimeSinceStartup());
}

LocalAdNetworks::~LocalAdNetworks() {
  // Deliveries still waiting point into the networks: they go first.
  core_->queue.clear();
}

AdNetworks LocalAdNetworks::networks() { return {pylon_.get(), vexa_.get(), kestrel_.get()}; }

AdScreen& LocalAdNetworks::screen() { return core_->screen; }
const AdScreen& LocalAdNetworks::screen() const { return core_->screen; }

const FillPlan& LocalAdNetworks::plan(NetworkId network) const { return core_->fillOf(network).plan(); }

void LocalAdNetworks::setPlan(NetworkId network, FillPlan plan) { core_->fillOf(network).setPlan(std::move(plan)); }

void LocalAdNetworks::setAllPlans(const FillPlan& plan) {
  // Counts on the NetworkId values running from 0 without gaps, as the core's arrays do.
  for (int i = 0; i < kNetworkCount; ++i) setPlan(static_cast<NetworkId>(i), plan);
}

void LocalAdNetworks::update() {
  const double now = clock_.realtimeSinceStartup();
  // The tick comes before the run: a delivery that queues something further reads the screen's
  // time, which must already be this frame's.
  core_->screen.tick(now);
  core_->queue.run(now);
}

bool networkFromKey(const std::string& key, NetworkId* network) {
  for (int i = 0; i < kNetworkCount; ++i) {
    const auto id = static_cast<NetworkId>(i);
    // The match is exact, and *network is left untouched when no key fits.
    if (key == networkKey(id)) {
      *network = id;
      return true;
    }
  }
  return false;
}

}  // namespace rw::ads
