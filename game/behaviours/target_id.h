#pragma once
// Checking the 1-based target numbers the switchable chase cameras take.

#include <optional>
#include <string_view>

namespace rw {

class GameObject;

// True when `id` lies in 1..count; otherwise logs what was asked and where.
bool targetIdInRange(int id, size_t count, std::string_view who, const GameObject& object, std::string_view list);
// The number a button passes as text; nothing (and a log line) when it is not one.
std::optional<int> parseTargetId(std::string_view text, std::string_view who, const GameObject& object);

}  // namespace rw
