/*
 * Implements the third network's interstitials as small state machines over the shared core. A
 * load goes from Idle to Loading and, when its queued delivery comes, to Loaded or back to Idle;
 * showing uses the advert up and returns to Idle, and release is final. Queue and screen hold weak
 * references to the interstitial, so once the game drops it, its pending events do nothing.
 * Reports to the game pass through call(), which checks the bound owner first.
 */
#include "platform/services/ads/local_kestrel.h"

#include "platform/engine/game_object.h"

namespace rw::ads {

namespace {

class LocalKestrelInterstitial : public KestrelInterstitial,
                                 public std::enable_shared_from_this<LocalKestrelInterstitial> {
 public:
  LocalKestrelInterstitial(std::weak_ptr<LocalAdCore> core, std::string placement)
      : core_(std::move(core)), placement_(std::move(placement)) {}

  void bind(ObjectRef owner) override {
    owner_ = owner;
    bound_ = true;
  }
  void setLoadedCallback(std::function<void()> c) override { loaded_ = std::move(c); }
  void setFailedCallback(std::function<void(const std::string&)> c) override { failed_ = std::move(c); }
  void setImpressionLoggedCallback(std::function<void()> c) override { impression_ = std::move(c); }
  void setClickedCallback(std::function<void()> c) override { clicked_ = std::move(c); }
  void setClosedCallback(std::function<void()> c) override { closed_ = std::move(c); }
  void setActivityDestroyedCallback(std::function<void()> c) override { activityDestroyed_ = std::move(c); }

  void load() override {
    auto core = core_.lock();
    // Anything but Idle is ignored without a callback: a second load() while one is running, while
    // an advert is waiting to be shown, or after release().
    if (!core || state_ != State::Idle) return;
    state_ = State::Loading;
    const LoadOutcome out = core->startLoad(NetworkId::Kestrel);
    const uint64_t load = ++loads_;
    std::weak_ptr<LocalKestrelInterstitial> self = weak_from_this();
    core->queue.at(core->now() + out.delaySeconds, [self, load, out] {
      auto ad = self.lock();
      // Drops the delivery of a load that release() has overtaken, before it can take a promotion
      // and move the network on in the catalogue.
      if (!ad || ad->state_ != State::Loading || load != ad->loads_) return;
      std::optional<Promotion> promo;
      if (out.result == LoadOutcome::Result::Filled) promo = ad->core_.lock()->nextPromotion(NetworkId::Kestrel);
      if (!promo) {
        // The state is settled before the callback, so a failure handler may call load() again at
        // once.
        ad->state_ = State::Idle;
        ad->call(ad->failed_, out.message);
        return;
      }
      ad->promotion_ = *promo;
      ad->state_ = State::Loaded;
      ad->call(ad->loaded_);
    });
  }

  void show() override {
    auto core = core_.lock();
    if (!core || state_ != State::Loaded) return;
    // One load gives one show. The object is Idle while its advert is still on screen, so the next
    // load can already start.
    state_ = State::Idle;
    std::weak_ptr<LocalKestrelInterstitial> self = weak_from_this();
    FullScreenAdvert advert;
    advert.network = NetworkId::Kestrel;
    advert.kind = FullScreenKind::Interstitial;
    advert.placement = placement_;
    advert.promotion = promotion_;
    advert.onClick = [self] {
      if (auto ad = self.lock()) ad->call(ad->clicked_);
    };
    advert.onEnd = [self](AdEnd how) {
      auto ad = self.lock();
      if (!ad) return;
      // An abandoned advert reports no close, only the end of its activity; otherwise the close
      // comes first.
      if (how != AdEnd::Abandoned) ad->call(ad->closed_);
      ad->call(ad->activityDestroyed_);
    };
    core->screen.present(std::move(advert));
    core->queue.at(core->now(), [self] {
      if (auto ad = self.lock()) ad->call(ad->impression_);
    });
  }

  void release() override {
    if (state_ == State::Released) return;
    // The new state and the new load number each make a waiting delivery return early. The
    // callbacks stay set, so an advert already on screen still reports its click and close.
    state_ = State::Released;
    ++loads_;
  }

 private:
  enum class State { Idle, Loading, Loaded, Released };

  // An interstitial that was never bound counts as unreachable. Its loads still change its state,
  // but the game hears nothing of them.
  bool reachable() const {
    if (!bound_) return false;
    const GameObject* owner = owner_.get();
    return owner && !owner->destroyed();
  }
  template <class F, class... A>
  void call(const F& callback, const A&... args) {
    if (!callback || !reachable()) return;
    auto keep = shared_from_this();  // the callback may drop the game's last reference
    // Runs a copy, because the callback may set a new one in its own place and would otherwise
    // destroy the function being executed.
    const F copy = callback;
    copy(args...);
  }

  std::weak_ptr<LocalAdCore> core_;
  std::string placement_;
  ObjectRef owner_;
  bool bound_ = false;
  State state_ = State::Idle;
  uint64_t loads_ = 0;
  Promotion promotion_;
  std::function<void()> loaded_, impression_, clicked_, closed_, activityDestroyed_;
  std::function<void(const std::string&)> failed_;
};

}  // namespace

std::shared_ptr<KestrelInterstitial> LocalKestrel::createInterstitial(const std::string& placementId) {
  ++created_;
  return std::make_shared<LocalKestrelInterstitial>(core_, placementId);
}

}  // namespace rw::ads
