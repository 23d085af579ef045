#pragma once
// What the three local advert networks share: the delivery queue, the screen,
// the house adverts, and each network's fill. Adverts the game holds keep a
// weak reference to it, so one that outlives the networks does nothing.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/services/ads/ad_screen.h"
#include "platform/services/ads/due_queue.h"
#include "platform/services/ads/fill_plan.h"
#include "platform/services/ads/house_adverts.h"

namespace rw::ads {

struct LocalAdCore {
  LocalAdCore(HouseAdverts adverts, uint32_t seed)
      : catalogue(std::move(adverts)), fill{FillSource(seed), FillSource(seed + 1), FillSource(seed + 2)} {}

  double now() const { return screen.now(); }
  FillSource& fillOf(NetworkId network) { return fill[static_cast<size_t>(network)]; }
  // The next house advert a network fills with (each network goes round the
  // catalogue from a place of its own); none when the catalogue is empty.
  std::optional<Promotion> nextPromotion(NetworkId network) {
    if (catalogue.empty()) return std::nullopt;
    size_t& n = nextPromotion_[static_cast<size_t>(network)];
    return catalogue.at(n++ + static_cast<size_t>(network) * 2);
  }
  // The outcome of a load starting now; an empty catalogue has nothing to give.
  LoadOutcome startLoad(NetworkId network) {
    LoadOutcome out = fillOf(network).next();
    if (catalogue.empty() && out.result == LoadOutcome::Result::Filled) {
      out.result = LoadOutcome::Result::NoFill;
      out.message = FillSource::kNoFillMessage;
    }
    return out;
  }

  DueQueue queue;
  AdScreen screen{queue};
  HouseAdverts catalogue;
  std::array<FillSource, kNetworkCount> fill;

 private:
  std::array<size_t, kNetworkCount> nextPromotion_{};
};

}  // namespace rw::ads
