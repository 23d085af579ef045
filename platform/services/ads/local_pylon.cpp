/*
 * Implements the mobile SDK's banners, interstitials and rewarded video over the shared core. A
 * load settles its outcome at the start, and a queued delivery later takes a promotion and marks
 * the advert ready. Banners and interstitials belong to the game, so their deliveries hold weak
 * references and check for destroy(). The rewarded video is part of the SDK object, and its
 * callbacks hold a plain pointer, which relies on the queue being cleared before the networks go.
 */
#include "platform/services/ads/local_pylon.h"

namespace rw::ads {

namespace {

using Result = LoadOutcome::Result;

// ---------------------------------------------------------------- banner view

class LocalBannerView : public PylonBannerView, public std::enable_shared_from_this<LocalBannerView> {
 public:
  LocalBannerView(std::weak_ptr<LocalAdCore> core, LocalPylon& sdk, std::string unit, AdSize size, AdPosition position)
      : core_(std::move(core)), sdk_(sdk), unit_(std::move(unit)), size_(size), position_(position) {
    // The id comes from the screen and is what banners are put up, taken down and looked up by.
    if (auto core = core_.lock()) id_ = core->screen.newId();
  }
  // Dropping the last reference without destroy() must also clear the banner from the screen.
  ~LocalBannerView() override { takeOff(); }

  void loadAd(const AdRequest& request) override {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    sdk_.noteRequest(request);
    const LoadOutcome out = core->startLoad(NetworkId::Pylon);
    // Only the newest load counts. If load 1 is still waiting when load 2 starts, the delivery of
    // 1 finds loads_ at 2 and returns, even if it comes due later.
    const uint64_t load = ++loads_;
    std::weak_ptr<LocalBannerView> self = weak_from_this();
    core->queue.at(core->now() + out.delaySeconds, [self, load, out] {
      auto view = self.lock();
      if (!view || view->destroyed_ || load != view->loads_) return;
      view->loaded(out);
    });
  }
  void show() override {
    // May come before the advert has loaded: the wish is remembered, and refresh() puts the banner
    // up when the load delivers.
    visible_ = true;
    refresh();
  }
  void hide() override {
    visible_ = false;
    refresh();
  }
  void destroy() override {
    // Final: the flag stops waiting deliveries and later loads, and keeps a later show() from
    // putting the banner back.
    destroyed_ = true;
    takeOff();
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
  }
  uint64_t id() const { return id_; }

 private:
  void loaded(const LoadOutcome& out) {
    auto core = core_.lock();
    std::optional<Promotion> promo = out.result == Result::Filled ? core->nextPromotion(NetworkId::Pylon) : std::nullopt;
    if (!promo) {
      // A failed reload leaves promotion_ and hasAdvert_ alone, so a banner already showing keeps
      // its earlier advert.
      onAdFailedToLoad.emit({out.message});
      return;
    }
    promotion_ = *promo;
    hasAdvert_ = true;
    // The screen is brought up to date before the event, so a listener that asks onScreen() gets
    // the new state. A hidden banner reports its load as well.
    refresh();
    onAdLoaded.emit();
  }
  // A tap opens the advert's page and returns at once: there is no page to go to.
  void clicked() {
    if (destroyed_) return;
    // A handler of the first event may drop the game's last reference; this one keeps the view
    // alive until both events are out.
    auto self = shared_from_this();
    onAdOpening.emit();
    onAdClosed.emit();
  }
  // The one place that decides whether the banner is up: it must be wanted, have an advert and not
  // be destroyed. Call it after changing any of the three.
  void refresh() {
    auto core = core_.lock();
    if (!core) return;
    if (visible_ && hasAdvert_ && !destroyed_) {
      // The screen keeps this callback, so a strong reference here would hold the view alive and
      // its destructor could never take the banner off.
      std::weak_ptr<LocalBannerView> self = weak_from_this();
      core->screen.putBanner({id_, NetworkId::Pylon, unit_, size_, position_, promotion_, [self] {
                                if (auto view = self.lock()) view->clicked();
                              }});
    } else {
      core->screen.takeBanner(id_);
    }
  }
  void takeOff() {
    if (auto core = core_.lock()) core->screen.takeBanner(id_);
  }

  std::weak_ptr<LocalAdCore> core_;
  LocalPylon& sdk_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  uint64_t id_ = 0;
  uint64_t loads_ = 0;
  bool visible_ = false;
  bool hasAdvert_ = false;
  bool destroyed_ = false;
  Promotion promotion_;
};

// ---------------------------------------------------------------- interstitial

class LocalInterstitial : public PylonInterstitial, public std::enable_shared_from_this<LocalInterstitial> {
 public:
  LocalInterstitial(std::weak_ptr<LocalAdCore> core, LocalPylon& sdk, std::string unit)
      : core_(std::move(core)), sdk_(sdk), unit_(std::move(unit)) {}

  void loadAd(const AdRequest& request) override {
    auto core = core_.lock();
    // One load at a time, unlike the banner, where a newer load replaces the older. A load is
    // accepted while an advert is ready; that advert stays ready, and a new fill replaces its
    // promotion.
    if (!core || destroyed_ || loading_) return;
    sdk_.noteRequest(request);
    loading_ = true;
    const LoadOutcome out = core->startLoad(NetworkId::Pylon);
    std::weak_ptr<LocalInterstitial> self = weak_from_this();
    core->queue.at(core->now() + out.delaySeconds, [self, out] {
      auto ad = self.lock();
      if (!ad || ad->destroyed_) return;
      // Cleared before any event goes out, so a handler may start the next load from inside it.
      ad->loading_ = false;
      std::optional<Promotion> promo;
      if (out.result == Result::Filled) promo = ad->core_.lock()->nextPromotion(NetworkId::Pylon);
      if (!promo) {
        ad->onAdFailedToLoad.emit({out.message});
        return;
      }
      ad->promotion_ = *promo;
      ad->loaded_ = true;
      ad->onAdLoaded.emit();
    });
  }
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  void show() override {
    auto core = core_.lock();
    if (!core || !isLoaded()) return;
    // The advert is used up here, so a second show() does nothing until another load has filled.
    loaded_ = false;
    std::weak_ptr<LocalInterstitial> self = weak_from_this();
    FullScreenAdvert advert;
    advert.network = NetworkId::Pylon;
    advert.kind = FullScreenKind::Interstitial;
    advert.promotion = promotion_;
    advert.onEnd = [self](AdEnd) {
      // How the advert ended makes no difference to the game here: each ending is reported as a
      // close, unless the interstitial was destroyed meanwhile.
      if (auto ad = self.lock(); ad && !ad->destroyed_) ad->onAdClosed.emit();
    };
    core->screen.present(std::move(advert));
    // The opening is reported through the queue, as load results are, and not from inside show().
    core->queue.at(core->now(), [self] {
      if (auto ad = self.lock(); ad && !ad->destroyed_) ad->onAdOpening.emit();
    });
  }
  void destroy() override {
    // Also stops a delivery still waiting, which returns on seeing the flag. An advert already on
    // screen isn't taken down, but its events no longer reach the game.
    destroyed_ = true;
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
  }

 private:
  std::weak_ptr<LocalAdCore> core_;
  LocalPylon& sdk_;
  std::string unit_;
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
  Promotion promotion_;
};

}  // namespace

// ---------------------------------------------------------------- rewarded video

void LocalPylonRewardedVideo::loadAd(const AdRequest&, const std::string& adUnitId) {
  auto core = core_.lock();
  // A call while a load is running or a video is ready changes nothing: the unit id stays and the
  // load isn't counted.
  if (!core || loading_ || loaded_) return;
  adUnitId_ = adUnitId;
  loading_ = true;
  ++loadsStarted_;
  const LoadOutcome out = core->startLoad(NetworkId::Pylon);
  core->queue.at(core->now() + out.delaySeconds, [this, out] {
    loading_ = false;
    auto c = core_.lock();
    std::optional<Promotion> promo = out.result == Result::Filled && c ? c->nextPromotion(NetworkId::Pylon) : std::nullopt;
    // A failed load sends no event. The game can tell only from isLoaded() staying false, and may
    // then load again.
    if (!promo) return;
    promotion_ = *promo;
    loaded_ = true;
  });
}

void LocalPylonRewardedVideo::show() {
  auto core = core_.lock();
  if (!core || !loaded_) return;
  loaded_ = false;
  FullScreenAdvert advert;
  advert.network = NetworkId::Pylon;
  advert.kind = FullScreenKind::RewardedVideo;
  advert.promotion = promotion_;
  // The reward and the close are separate events: the reward of 100 coins hangs on the video being
  // watched, the close comes with any ending.
  advert.onWatched = [this] { onAdRewarded.emit(Reward{"coins", kRewardAmount}); };
  advert.onEnd = [this](AdEnd) { onAdClosed.emit(); };
  core->screen.present(std::move(advert));
}

// ---------------------------------------------------------------- the SDK

void LocalPylon::initialize(std::function<void()> onComplete) {
  auto core = core_.lock();
  if (!core) return;
  core->queue.at(core->now(), [this, onComplete = std::move(onComplete)] {
    // Set before the callback, so code run from onComplete already sees the SDK as initialized.
    initialized_ = true;
    if (onComplete) onComplete();
  });
}

std::shared_ptr<PylonBannerView> LocalPylon::createBannerView(const std::string& adUnitId, AdSize size,
                                                              AdPosition position) {
  ++bannerViews_;
  return std::make_shared<LocalBannerView>(core_, *this, adUnitId, size, position);
}

std::shared_ptr<PylonInterstitial> LocalPylon::createInterstitial(const std::string& adUnitId) {
  ++interstitials_;
  return std::make_shared<LocalInterstitial>(core_, *this, adUnitId);
}

bool LocalPylon::onScreen(const PylonBannerView& view) const {
  auto core = core_.lock();
  // The game holds views by their interface, so the id has to be fetched from the local type; a
  // view of another kind counts as not on screen.
  const auto* local = dynamic_cast<const LocalBannerView*>(&view);
  return core && local && core->screen.bannerShown(local->id());
}

}  // namespace rw::ads
