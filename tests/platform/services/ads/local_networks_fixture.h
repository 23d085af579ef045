#pragma once
// The local advert networks on a clock of their own, for tests that step
// real time by hand.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/services/ads/local_ad_networks.h"
#include "platform/services/ads/local_kestrel.h"
#include "platform/services/ads/local_pylon.h"
#include "platform/services/ads/local_vexa.h"

namespace rw::ads::testing {

inline HouseAdverts twoPromotions() {
  std::string error;
  HouseAdverts h = HouseAdverts::parse(R"({"promotions": [
      {"id": "a", "title": "CAREER", "tagline": "t", "action": "GO", "art": "road", "colour": "#2F80ED"},
      {"id": "b", "title": "JUMP LEVELS", "tagline": "t", "action": "GO", "art": "ramp", "colour": "#F2994A"}]})",
                                       "test", &error);
  EXPECT_TRUE(error.empty()) << error;
  return h;
}

class LocalNetworksTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  LocalNetworksTest() : networks_(clock_, twoPromotions()) {
    networks_.setAllPlans({FillKind::Fill, "", 0.5});
  }
  // Real time moves on by `seconds`, one frame at a time, the networks delivering each frame.
  void advance(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      clock_.beginFrame(kFrame);
      networks_.update();
    }
  }
  void frame() { advance(kFrame); }
  AdScreen& screen() { return networks_.screen(); }

  Clock clock_;
  LocalAdNetworks networks_;
};

}  // namespace rw::ads::testing
