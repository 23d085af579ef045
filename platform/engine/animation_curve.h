#pragma once
// A curve through keys of time and value, as scene content gives it:
//   "curve": { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 2 },
//                        { "time": 1, "value": 1, "inTangent": 0, "outTangent": 0 } ] }
// Between two keys it is the cubic Hermite segment through their values with
// the first key's out-tangent and the second key's in-tangent (value per
// second). Before the first key and after the last it holds their values.

#include <vector>

#include "platform/engine/reflection.h"

namespace rw {

struct Keyframe {
  static constexpr const char* kRecordName = "Keyframe";
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  static void reflect(RecordBuilder<Keyframe>& r) {
    r.field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);
  }
};

struct AnimationCurve {
  static constexpr const char* kRecordName = "AnimationCurve";
  std::vector<Keyframe> keys;  // in any order; evaluation goes by time

  static void reflect(RecordBuilder<AnimationCurve>& r) { r.field("keys", &AnimationCurve::keys); }

  // The curve's value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  // The time of the last key; 0 without keys.
  float endTime() const;
  bool empty() const { return keys.empty(); }
};

// The Hermite segment from key `a` to key `b` at `time` (a.time <= time <= b.time).
// A tangent that is not finite makes the segment a step holding a's value.
float hermiteSegment(const Keyframe& a, const Keyframe& b, float time);

}  // namespace rw
