/*
 * Evaluates a keyed curve by finding the two keys around a time and blending them with a cubic
 * Hermite segment.
 */
#include "platform/engine/animation_curve.h"

#include <cmath>

namespace rw {

float hermiteSegment(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  // Also catches a NaN span, and avoids dividing by zero.
  if (!(span > 0)) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per second, so span scales them to the 0..1 range of s. From value 0 with
  // out-tangent 2 to value 1 with in-tangent 0 over one second, the midpoint is 0.25 + 0.5 = 0.75.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // The nearest keys at or before and after `time`; a linear scan keeps
  // content in any order working, and curves hold a handful of keys.
  const Keyframe* before = nullptr;
  const Keyframe* after = nullptr;
  const Keyframe* first = &keys.front();
  const Keyframe* last = &keys.front();
  for (const Keyframe& k : keys) {
    if (k.time < first->time) first = &k;
    if (k.time >= last->time) last = &k;
    // Of keys sharing a time the last listed wins here and the first listed below, so such a pair
    // makes a jump.
    if (k.time <= time && (!before || k.time >= before->time)) before = &k;
    if (k.time > time && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return first->value;
  if (!after) return last->value;
  return hermiteSegment(*before, *after, time);
}

float AnimationCurve::endTime() const {
  if (keys.empty()) return 0;
  float end = keys.front().time;
  for (const Keyframe& k : keys) end = std::fmax(end, k.time);
  return end;
}

}  // namespace rw
