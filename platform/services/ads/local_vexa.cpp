/*
 * Implements the second network, whose placements load themselves. initialize() starts a load for
 * each placement, a failed load tries again after a pause, and the end of a shown advert starts
 * the next load, so the game only asks isReady() and shows. A placement goes from Idle to Loading
 * to Ready and back to Idle when shown. Queued steps look their placement up again by name.
 */
#include "platform/services/ads/local_vexa.h"

namespace rw::ads {

LocalVexa::LocalVexa(std::weak_ptr<LocalAdCore> core) : core_(std::move(core)) {
  placements_.push_back({kDefaultPlacement, FullScreenKind::Interstitial, State::Idle, {}});
  placements_.push_back({kRewardedPlacement, FullScreenKind::RewardedVideo, State::Idle, {}});
}

void LocalVexa::initialize(const std::string& gameId) {
  // Only the first call on a supported platform counts; repeating it would otherwise change the
  // game id.
  if (initialized_ || !supported_) return;
  initialized_ = true;
  gameId_ = gameId;
  for (auto& p : placements_) load(p);
}

LocalVexa::Placement* LocalVexa::find(const std::string& name) {
  // An empty name means the default placement. One arm of the choice is a temporary, so the result
  // is a new string, which the reference keeps alive to the end of the function.
  const std::string& wanted = name.empty() ? std::string(kDefaultPlacement) : name;
  for (auto& p : placements_) {
    if (p.name == wanted) return &p;
  }
  return nullptr;
}

const LocalVexa::Placement* LocalVexa::find(const std::string& name) const {
  return const_cast<LocalVexa*>(this)->find(name);
}

bool LocalVexa::isReady(const std::string& placement) const {
  const Placement* p = find(placement);
  return initialized_ && p && p->state == State::Ready;
}

void LocalVexa::load(Placement& p) {
  auto core = core_.lock();
  // This guard keeps a retry and a reload after a show from running two loads for one placement.
  if (!core || p.state != State::Idle) return;
  p.state = State::Loading;
  const LoadOutcome out = core->startLoad(NetworkId::Vexa);
  const std::string name = p.name;
  core->queue.at(core->now() + out.delaySeconds, [this, name, out] {
    Placement* placement = find(name);
    auto c = core_.lock();
    if (!placement || !c) return;
    std::optional<Promotion> promo;
    if (out.result == LoadOutcome::Result::Filled) promo = c->nextPromotion(NetworkId::Vexa);
    if (!promo) {
      // Back to Idle before the retry is queued, or load() would turn the retry away.
      placement->state = State::Idle;
      c->queue.at(c->now() + kRetrySeconds, [this, name] {
        if (Placement* again = find(name)) load(*again);
      });
      return;
    }
    placement->promotion = *promo;
    placement->state = State::Ready;
  });
}

void LocalVexa::show() {
  if (Placement* p = find(kDefaultPlacement)) showPlacement(*p, nullptr);
}

void LocalVexa::show(const std::string& placement, ShowOptions options) {
  Placement* p = find(placement);
  if (!p) {
    // An unknown placement is reported as Failed through the queue, so the callback isn't run from
    // inside show().
    if (auto core = core_.lock(); core && options.resultCallback) {
      core->queue.at(core->now(), [cb = options.resultCallback] { cb(ShowResult::Failed); });
    }
    return;
  }
  showPlacement(*p, options.resultCallback);
}

void LocalVexa::showPlacement(Placement& p, std::function<void(ShowResult)> result) {
  auto core = core_.lock();
  if (!core) return;
  // Not being ready is an answer too: the caller gets Failed, and the placement's state is left
  // alone so that a running load can finish.
  if (!initialized_ || p.state != State::Ready) {
    if (result) core->queue.at(core->now(), [result] { result(ShowResult::Failed); });
    return;
  }
  // The advert is used up now, but the next load waits until this one has ended.
  p.state = State::Idle;
  FullScreenAdvert advert;
  advert.network = NetworkId::Vexa;
  advert.kind = p.kind;
  advert.placement = p.name;
  advert.promotion = p.promotion;
  const std::string name = p.name;
  const FullScreenKind kind = p.kind;
  advert.onEnd = [this, name, kind, result](AdEnd how) {
    // A video closed before its end is skipped; an interstitial closed with its button has run.
    const bool finished = kind == FullScreenKind::RewardedVideo ? how == AdEnd::Closed : how != AdEnd::Abandoned;
    // The game hears the result before the reload starts, so inside its callback the placement
    // isn't ready yet. An abandoned advert counts as skipped for both kinds.
    if (result) result(finished ? ShowResult::Finished : ShowResult::Skipped);
    if (Placement* again = find(name)) load(*again);
  };
  core->screen.present(std::move(advert));
}

}  // namespace rw::ads
