#pragma once
// The third advert network: interstitial objects created for a placement and
// bound to a scene object. Its six callbacks reach the game only while that
// object exists, as messages to a destroyed object go nowhere.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/object_ref.h"

namespace rw::ads {

class KestrelInterstitial {
 public:
  virtual ~KestrelInterstitial() = default;
  virtual void bind(ObjectRef owner) = 0;
  virtual void setLoadedCallback(std::function<void()> callback) = 0;
  virtual void setFailedCallback(std::function<void(const std::string& error)> callback) = 0;
  virtual void setImpressionLoggedCallback(std::function<void()> callback) = 0;
  virtual void setClickedCallback(std::function<void()> callback) = 0;
  virtual void setClosedCallback(std::function<void()> callback) = 0;
  virtual void setActivityDestroyedCallback(std::function<void()> callback) = 0;
  virtual void load() = 0;
  virtual void show() = 0;
  // Stops any load, and the object loads and shows no more. An advert on
  // screen stays until it is closed.
  virtual void release() = 0;
};

class KestrelAds {
 public:
  virtual ~KestrelAds() = default;
  virtual std::shared_ptr<KestrelInterstitial> createInterstitial(const std::string& placementId) = 0;
};

}  // namespace rw::ads
