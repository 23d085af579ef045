// Curves as scene content gives them: cubic Hermite segments between keys,
// held values outside them, keys in any order, and reading from a scene file.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/animation_curve.h"
#include "platform/engine/scene_builder.h"

namespace rw {
namespace {

// Checks Evaluate on small curves whose values can be worked out by hand, then fills a curve from
// JSON through writeField and checks both the stored keys and the error for a misspelt field. The
// hand-made curves come from curveOf, whose keys read {time, value, inTangent, outTangent} and go
// into the curve in the order given.
AnimationCurve curveOf(std::initializer_list<Keyframe> keys) { return AnimationCurve{std::vector<Keyframe>(keys)}; }

TEST(AnimationCurve, EvaluatesCubicHermiteSegmentsAndHoldsTheEnds) {
  // A ramp from (0, 0) to (2, 1) with zero tangents eases in and out;
  // tangents equal to the slope make it a straight line.
  const AnimationCurve eased = curveOf({{0, 0, 0, 0}, {2, 1, 0, 0}});
  const AnimationCurve straight = curveOf({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}});
  // Both keys have the value 0, so any height between them comes from the first key's out-tangent
  // alone.
  const AnimationCurve steep = curveOf({{0, 0, 0, 4}, {1, 0, 0, 0}});
  struct Row {
    const char* name;
    const AnimationCurve* curve;
    float time, value;
  };
  const Row rows[] = {
      {"eased start", &eased, 0, 0},        {"eased middle", &eased, 1, 0.5f},
      {"eased quarter", &eased, 0.5f, 0.15625f},  // smoothstep(0.25) = 3/16 - 2/64
      {"eased end", &eased, 2, 1},          {"before the first key", &eased, -3, 0},
      {"after the last key", &eased, 9, 1}, {"straight quarter", &straight, 0.5f, 0.25f},
      {"straight middle", &straight, 1, 0.5f},
      // h10(0.5) * span * out = 0.125 * 1 * 4
      {"out-tangent lifts the segment", &steep, 0.5f, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(row.curve->Evaluate(row.time), row.value, 1e-5f);
  }
}

TEST(AnimationCurve, KeysInAnyOrderGiveTheSameCurve) {
  const AnimationCurve sorted = curveOf({{0, 1, 0, 0}, {1, 3, 0, 0}, {2, 0, 0, 0}});
  const AnimationCurve shuffled = curveOf({{2, 0, 0, 0}, {0, 1, 0, 0}, {1, 3, 0, 0}});
  // The times fall before the first key, on keys, inside both segments and after the last key.
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 1.5f, 2.0f, 5.0f}) {
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(shuffled.Evaluate(t), sorted.Evaluate(t));
  }
  // The key at time 2 was given first, so taking the last key as listed would wrongly give 1.
  EXPECT_FLOAT_EQ(shuffled.endTime(), 2.0f);
}

TEST(AnimationCurve, DegenerateCurvesGiveSafeValues) {
  EXPECT_EQ(AnimationCurve{}.Evaluate(1.0f), 0.0f);
  EXPECT_EQ(AnimationCurve{}.endTime(), 0.0f);
  const AnimationCurve single = curveOf({{0.5f, 7, 0, 0}});
  EXPECT_EQ(single.Evaluate(0.0f), 7.0f);
  EXPECT_EQ(single.Evaluate(3.0f), 7.0f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite out-tangent holds the first value right up to the next key: 2 at time 0.7, then 5
  // at exactly 1. Put through the cubic, the infinity would give an infinite or NaN value.
  const AnimationCurve stepped = curveOf({{0, 2, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(stepped.Evaluate(0.7f), 2.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
  // NaN compares false with every key time, so tests for before the first or after the last key do
  // not catch it; the single key's value must still come back.
  EXPECT_EQ(single.Evaluate(std::numeric_limits<float>::quiet_NaN()), 7.0f);
}

TEST(AnimationCurve, IsReadFromSceneContent) {
  AnimationCurve curve;
  const auto json = nlohmann::json::parse(R"({ "keys": [ { "time": 0, "value": 1 },
    { "time": 1.5, "value": 2, "inTangent": 0.25, "outTangent": -1 } ] })");
  std::vector<std::string> errors;
  FieldWriteContext ctx{"[test] /Light: LightAnimation.lightIntenseCurve", {}};
  ASSERT_TRUE(writeField(&curve, *typeDescOf<AnimationCurve>(), json, ctx, errors));
  // Stops the test here if a key is missing, since keys[1] is indexed next.
  ASSERT_EQ(curve.keys.size(), 2u);
  EXPECT_EQ(curve.keys[1].time, 1.5f);
  EXPECT_EQ(curve.keys[1].inTangent, 0.25f);
  EXPECT_EQ(curve.keys[1].outTangent, -1.0f);

  const auto bad = nlohmann::json::parse(R"({ "keys": [ { "time": 0, "valu": 1 } ] })");
  EXPECT_FALSE(writeField(&curve, *typeDescOf<AnimationCurve>(), bad, ctx, errors));
  // The list is shared with the good write above, so a count of one also shows that the first
  // write reported nothing.
  ASSERT_EQ(errors.size(), 1u);
  // The message must join the field named in ctx with the index of the failing key.
  EXPECT_NE(errors[0].find("lightIntenseCurve.keys[0]"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"valu\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rw
