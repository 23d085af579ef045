/*
 * Tests numbers for NaN and infinity and swaps an unusable value for one the caller can go on
 * with. The checked functions return a good value early; otherwise they log the bad one through
 * reportBadInput and return the fallback or identity, so the log is the only sign of the swap.
 */
#include "platform/physics/input_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"

namespace rw::physics {

bool isFinite(float value) { return std::isfinite(value); }
bool isFinite(glm::vec3 value) { return isFinite(value.x) && isFinite(value.y) && isFinite(value.z); }
bool isFinite(glm::quat value) {
  return isFinite(value.x) && isFinite(value.y) && isFinite(value.z) && isFinite(value.w);
}

std::string toText(glm::vec3 value) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", value.x, value.y, value.z);
  return text;
}

std::string toText(glm::quat value) {
  char text[128];
  std::snprintf(text, sizeof text, "(w %g, x %g, y %g, z %g)", value.w, value.x, value.y, value.z);
  return text;
}

void reportBadInput(std::string_view where, std::string_view what) {
  std::string line = "physics: ";
  line += where;
  line += ": ";
  line += what;
  logLine(line);
}

glm::vec3 checkedVector(glm::vec3 value, glm::vec3 fallback, std::string_view where,
                        std::string_view name) {
  if (isFinite(value)) return value;
  reportBadInput(where, std::string(name) + " " + toText(value) + " is not finite; using " +
                            toText(fallback));
  return fallback;
}

glm::quat checkedRotation(glm::quat rotation, std::string_view where) {
  const float length = glm::length(rotation);
  // Finite parts can still overflow when squared: an x of 1e30 gives an infinite length, so the
  // length is tested too. The lower bound keeps the division away from zero.
  if (isFinite(rotation) && isFinite(length) && length > 1e-6f) return rotation / length;
  reportBadInput(where, "rotation " + toText(rotation) + " is not a usable rotation; using identity");
  return {1.0f, 0.0f, 0.0f, 0.0f};
}

float checkedClamp(float value, float low, float high, float fallback, std::string_view where,
                   std::string_view name) {
  // NaN compares false with both bounds and would pass through clamp, so it is caught first. low
  // must not exceed high.
  if (isFinite(value)) return std::clamp(value, low, high);
  char text[160];
  std::snprintf(text, sizeof text, "%.*s %g is not finite; using %g", static_cast<int>(name.size()),
                name.data(), value, fallback);
  reportBadInput(where, text);
  return fallback;
}

}  // namespace rw::physics
