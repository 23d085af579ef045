/*
 * Turns a fill plan into the outcome of one load. next() begins with a filled outcome and changes
 * what the plan's kind calls for. Only the Default kind draws from the generator, so loads under
 * the other kinds leave its sequence where it was.
 */
#include "platform/services/ads/fill_plan.h"

namespace rw::ads {

LoadOutcome FillSource::next() {
  LoadOutcome out;
  out.delaySeconds = plan_.loadSeconds.value_or(kLoadSeconds);
  switch (plan_.kind) {
    case FillKind::Fill: out.result = LoadOutcome::Result::Filled; break;
    case FillKind::Empty:
      out.result = LoadOutcome::Result::NoFill;
      out.message = kNoFillMessage;
      break;
    case FillKind::Fail:
      out.result = LoadOutcome::Result::Failed;
      out.message = plan_.message.empty() ? kDefaultFailMessage : plan_.message;
      break;
    case FillKind::Default: {
      std::uniform_real_distribution<double> delay(kMinDefaultSeconds, kMaxDefaultSeconds);
      std::uniform_real_distribution<double> chance(0.0, 1.0);
      // Both numbers are drawn even when loadSeconds is set, so fixing the delay doesn't shift the
      // rolls of later loads.
      const double d = delay(rng_);
      const double roll = chance(rng_);
      if (!plan_.loadSeconds) out.delaySeconds = d;
      // Under 0.04 the load fails, from there to just under 0.10 it has no fill, and above that it
      // stays Filled: a roll of 0.07 gives no fill, 0.5 fills.
      if (roll < kDefaultFailChance) {
        out.result = LoadOutcome::Result::Failed;
        out.message = plan_.message.empty() ? kDefaultFailMessage : plan_.message;
      } else if (roll < kDefaultFailChance + kDefaultNoFillChance) {
        out.result = LoadOutcome::Result::NoFill;
        out.message = kNoFillMessage;
      }
      break;
    }
  }
  return out;
}

std::optional<FillKind> fillKindFromName(const std::string& name) {
  if (name == "fill") return FillKind::Fill;
  if (name == "empty") return FillKind::Empty;
  if (name == "fail") return FillKind::Fail;
  if (name == "default") return FillKind::Default;
  return std::nullopt;
}

}  // namespace rw::ads
