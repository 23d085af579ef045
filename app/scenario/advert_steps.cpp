// The steps that speak of adverts: what each local network's next loads do,
// acting on the advert being shown, what is shown, and the device's date for
// the release-date check. `adnetwork` and `today` may stand before `start`.

#include <algorithm>

#include "app/advert_host.h"
#include "app/scenario/game_steps.h"
#include "app/scenario/step_args.h"
#include "game/ads/ad_manager.h"
#include "platform/services/ads/local_pylon.h"

namespace rw::scenario {

namespace {

// Replaces what a script wants from one network's loads: `adnetwork vexa fail "no fill"` hands
// over a Fail plan with that message.
StepResult adnetwork(Runner& r, const std::vector<Token>& a) {
  if (auto u = needArgs(a, 2, 3, "adnetwork pylon|vexa|kestrel fill|empty|fail [\"MESSAGE\"]"); !u.ok) return u;
  ads::NetworkId network;
  if (!ads::networkFromKey(a[0].text, &network))
    return StepResult::fail("the networks are pylon, vexa and kestrel, not \"" + a[0].text + "\"");
  // Two cases are refused below: a word that names no kind, and one that names Default, which a
  // script may not ask for.
  const auto kind = ads::fillKindFromName(a[1].text);
  if (!kind || *kind == ads::FillKind::Default)
    return StepResult::fail("a network's loads fill, are empty or fail, not \"" + a[1].text + "\"");
  if (a.size() == 3 && *kind != ads::FillKind::Fail) return StepResult::fail("only `fail` takes a message");
  r.host().adverts().networks().setPlan(network, {*kind, a.size() == 3 ? a[2].text : std::string(), std::nullopt});
  return StepResult::pass();
}

// The action is checked before anything else, so a misspelt one fails without running a frame.
StepResult advert(Runner& r, const std::vector<Token>& a) {
  if (auto u = needArgs(a, 1, 1, "advert close|finish|skip"); !u.ok) return u;
  ads::AdScreen& screen = r.host().adverts().screen();
  const std::string& action = a[0].text;
  if (action != "close" && action != "finish" && action != "skip")
    return StepResult::fail("an advert is closed, finished or skipped, not \"" + action + "\"");
  // An interstitial's close button comes a moment after it: the player waits for it.
  if (action == "close" && screen.top() && !screen.closeButtonShown() && !screen.skipButtonShown()) {
    // One frame more than the button's delay, as a margin. The loop ends as soon as the button
    // shows; if it does not show in time, close() still decides and its reason becomes the
    // failure.
    const int frames = Runner::framesFor(ads::AdScreen::kCloseButtonSeconds) + 1;
    for (int i = 0; i < frames && !screen.closeButtonShown(); ++i) r.frame();
  }
  std::string why;
  // Just one of the three is called, and a refusal fails the step with the text left in why.
  const bool done = action == "close" ? screen.close(&why) : action == "finish" ? screen.finish(&why) : screen.skip(&why);
  if (!done) return StepResult::fail(why);
  r.frame();
  return StepResult::pass();
}

StepResult today(Runner& r, const std::vector<Token>& a) {
  if (auto u = needArgs(a, 1, 1, "today \"YYYY-MM-DD HH:MM:SS\""); !u.ok) return u;
  const auto moment = LocalDateTime::parse(a[0].text);
  if (!moment) return StepResult::fail("\"" + a[0].text + "\" is not a date and time like \"2026-03-01 09:30:00\"");
  r.host().adverts().deviceClock().fix(*moment);
  return StepResult::pass();
}

// "none" stands for an empty screen, so `expect advert none` passes when there is no top advert.
// Otherwise the name must match exactly.
StepResult expectAdvert(Runner& r, const std::vector<Token>& a) {
  if (auto u = needArgs(a, 1, 1, "expect advert \"NAME\"|none"); !u.ok) return u;
  const ads::FullScreenAdvert* top = r.host().adverts().screen().top();
  const std::string shown = top ? ads::advertName(top->network, top->kind) : "none";
  if (shown == a[0].text) return StepResult::pass();
  return StepResult::fail(top ? "the advert on screen is \"" + shown + "\"" : "no advert is being shown");
}

StepResult expectBanner(Runner& r, const std::vector<Token>& a) {
  if (auto u = needArgs(a, 2, 2, "expect banner 1|2|rectangle true|false"); !u.ok) return u;
  const auto want = boolean(a[1]);
  if (!want) return StepResult::fail("expected true or false, got \"" + a[1].text + "\"");
  const std::string& slot = a[0].text;
  if (slot != "1" && slot != "2" && slot != "rectangle")
    return StepResult::fail("the banner slots are 1, 2 and rectangle, not \"" + slot + "\"");
  // Stays false when there is no recorded AdManager or the slot has no view, so expecting `false`
  // passes then and expecting `true` fails.
  bool shown = false;
  if (AdManager* manager = AdManager::recorded()) {
    const Pylon& pylon = manager->pylon();
    const auto& view = slot == "1" ? pylon.bannerView : slot == "2" ? pylon.bannerView02 : pylon.bannerViewRectangle;
    // Having a view is not enough: the local Pylon network is asked whether that view is on
    // screen.
    shown = view && r.host().adverts().networks().pylon().onScreen(*view);
  }
  if (shown == *want) return StepResult::pass();
  return StepResult::fail("banner " + slot + (shown ? " is on screen" : " is not on screen"));
}

}  // namespace

// The steps allowed before `start` touch only the advert host's plans and clock, so a script can
// set these up before the game runs. `advert` is registered twice, as a command that acts and as a
// check behind `expect`.
void addAdvertSteps(Runner& runner) {
  runner.addCommand("adnetwork", adnetwork, BeforeStart::Allowed);
  runner.addCommand("advert", advert);
  runner.addCommand("today", today, BeforeStart::Allowed);
  runner.addCheck("advert", expectAdvert);
  runner.addCheck("banner", expectBanner);
}

}  // namespace rw::scenario
