#pragma once
// The desktop's three advert networks in one place: the mobile advert SDK,
// the second and the third network, filled with the game's house adverts and
// shown on one advert screen. The game host provides them to the game and
// lets the engine drive them: each frame, after the game's own per-frame
// work, the screen's clock moves on and every event that has come due is
// delivered, so the game hears of loads, shows and closes inside its frame.
//
// Each network's loads follow its fill plan (fill_plan.h); the default fills
// with a failure now and then, seeded so a run repeats.

#include <cstdint>
#include <memory>

#include "platform/engine/subsystem.h"
#include "platform/services/ads/ad_networks.h"
#include "platform/services/ads/ad_screen.h"
#include "platform/services/ads/fill_plan.h"
#include "platform/services/ads/house_adverts.h"

namespace rw {
class Clock;
}

namespace rw::ads {

struct LocalAdCore;
class LocalPylon;
class LocalVexa;
class LocalKestrel;

class LocalAdNetworks : public Subsystem {
 public:
  static constexpr uint32_t kDefaultSeed = 7301;

  // `clock` gives real time (Clock::realtimeSinceStartup) and must outlive the networks.
  LocalAdNetworks(const Clock& clock, HouseAdverts adverts, uint32_t seed = kDefaultSeed);
  ~LocalAdNetworks() override;
  LocalAdNetworks(const LocalAdNetworks&) = delete;
  LocalAdNetworks& operator=(const LocalAdNetworks&) = delete;

  AdNetworks networks();
  LocalPylon& pylon() { return *pylon_; }
  LocalVexa& vexa() { return *vexa_; }
  LocalKestrel& kestrel() { return *kestrel_; }
  AdScreen& screen();
  const AdScreen& screen() const;

  const FillPlan& plan(NetworkId network) const;
  void setPlan(NetworkId network, FillPlan plan);
  void setAllPlans(const FillPlan& plan);

  // Moves the screen's clock to now and delivers what has come due.
  void update();
  void presentFrame() override { update(); }

 private:
  const Clock& clock_;
  std::shared_ptr<LocalAdCore> core_;  // first: the networks below go before it
  std::unique_ptr<LocalPylon> pylon_;
  std::unique_ptr<LocalVexa> vexa_;
  std::unique_ptr<LocalKestrel> kestrel_;
};

// "pylon", "vexa", "kestrel" as a network; false for any other word.
bool networkFromKey(const std::string& key, NetworkId* network);

}  // namespace rw::ads
