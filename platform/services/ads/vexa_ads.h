#pragma once
// The second advert network: placements that are ready or not, shown with or
// without a result callback. It loads nothing until it has been initialised
// with the game's identifier, then keeps its placements loaded by itself.

#include <functional>
#include <string>

namespace rw::ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VexaAds {
 public:
  virtual ~VexaAds() = default;
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void initialize(const std::string& gameId) = 0;
  // An empty placement is the default one.
  virtual bool isReady(const std::string& placement = {}) const = 0;
  // The default placement, without a result.
  virtual void show() = 0;
  virtual void show(const std::string& placement, ShowOptions options) = 0;
};

}  // namespace rw::ads
