#pragma once
// The second advert network on the desktop: two placements, the default
// interstitial "video" and the rewarded "rewardedVideo", filled with house
// adverts. Nothing loads before initialise; from then on each placement keeps
// itself loaded: after a show, and again a while after a load that found
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads/local_ad_core.h"
#include "platform/services/ads/vexa_ads.h"

namespace rw::ads {

class LocalVexa : public VexaAds {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr double kRetrySeconds = 5.0;

  explicit LocalVexa(std::weak_ptr<LocalAdCore> core);

  bool isSupported() const override { return supported_; }
  bool isInitialized() const override { return initialized_; }
  void initialize(const std::string& gameId) override;
  bool isReady(const std::string& placement = {}) const override;
  void show() override;
  void show(const std::string& placement, ShowOptions options) override;

  // A device the network does not run on.
  void setSupported(bool supported) { supported_ = supported; }
  const std::string& gameId() const { return gameId_; }

 private:
  enum class State { Idle, Loading, Ready };
  struct Placement {
    std::string name;
    FullScreenKind kind;
    State state = State::Idle;
    Promotion promotion;
  };
  Placement* find(const std::string& name);
  const Placement* find(const std::string& name) const;
  void load(Placement& p);
  void showPlacement(Placement& p, std::function<void(ShowResult)> result);

  std::weak_ptr<LocalAdCore> core_;
  bool supported_ = true;
  bool initialized_ = false;
  std::string gameId_;
  std::vector<Placement> placements_;
};

}  // namespace rw::ads
