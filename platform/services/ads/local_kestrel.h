#pragma once
// The third advert network on the desktop: interstitial objects filled with
// house adverts. Callbacks reach the game only while the object the
// interstitial is bound to exists. A shown interstitial reports its
// impression at once; a tap on it is a click; its close is followed by its
// activity's end.

#include <memory>
#include <string>

#include "platform/services/ads/kestrel_ads.h"
#include "platform/services/ads/local_ad_core.h"

namespace rw::ads {

class LocalKestrel : public KestrelAds {
 public:
  explicit LocalKestrel(std::weak_ptr<LocalAdCore> core) : core_(std::move(core)) {}
  std::shared_ptr<KestrelInterstitial> createInterstitial(const std::string& placementId) override;

  // Interstitial objects made so far (each load of the game makes one).
  int created() const { return created_; }

 private:
  std::weak_ptr<LocalAdCore> core_;
  int created_ = 0;
};

}  // namespace rw::ads
