#pragma once
// The desktop's advert networks as the game host provides them: the three
// local house-advert networks with their screen, the device's clock for the
// release date, and the screen's part in the UI's taps. Headless runs have
// the same networks; only the window draws them.

#include <filesystem>
#include <memory>

#include <glm/vec4.hpp>

#include "platform/services/ads/ad_networks.h"
#include "platform/services/ads/local_ad_networks.h"
#include "platform/services/device_clock.h"
#include "platform/ui/ui_overlay.h"

namespace rw {

class Clock;

class AdvertHost : public UiOverlay {
 public:
  // Reads the house adverts from contentDir (a problem is logged; the networks then have nothing to give).
  AdvertHost(const Clock& clock, const std::filesystem::path& contentDir);

  ads::LocalAdNetworks& networks() { return networks_; }
  ads::AdNetworks& bundle() { return bundle_; }
  ads::AdScreen& screen() { return networks_.screen(); }
  DeviceClock& deviceClock() { return deviceClock_; }
  // The part of the 1280 x 720 layout the window shows (the window host keeps it current).
  void setVisible(glm::vec4 visible) { visible_ = visible; }

  bool takesTapAt(glm::vec2 point) const override;
  void tap(glm::vec2 point) override;
  bool coversScreen() const override;
  bool back() override;
  std::string describe() const override;

 private:
  ads::LocalAdNetworks networks_;
  ads::AdNetworks bundle_;
  DeviceClock deviceClock_;
  glm::vec4 visible_{0.0f, 0.0f, 1280.0f, 720.0f};
};

}  // namespace rw
