#pragma once
// Checks at the physics API boundary: what the caller hands in is validated
// here once, so everything behind it may assume finite numbers.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rw::physics {

bool isFinite(float value);
bool isFinite(glm::vec3 value);
bool isFinite(glm::quat value);

std::string toText(glm::vec3 value);
std::string toText(glm::quat value);

// Writes "physics: <where>: <what>" to the game's log.
void reportBadInput(std::string_view where, std::string_view what);

// Returns value, or fallback (with a log line) when value is not finite.
glm::vec3 checkedVector(glm::vec3 value, glm::vec3 fallback, std::string_view where,
                        std::string_view name);
// Returns a unit quaternion; identity (with a log line) when rotation is not
// finite or has no length.
glm::quat checkedRotation(glm::quat rotation, std::string_view where);
// Returns value clamped to [low, high]; fallback (with a log line) when it is not finite.
float checkedClamp(float value, float low, float high, float fallback, std::string_view where,
                   std::string_view name);

}  // namespace rw::physics
