/*
 * Turns button text into a whole number and checks a 1-based number against a list's length,
 * logging each refusal with the caller's name and the object's path.
 */
#include "game/behaviours/target_id.h"

#include <charconv>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw {

bool targetIdInRange(int id, size_t count, std::string_view who, const GameObject& object, std::string_view list) {
  if (id >= 1 && static_cast<size_t>(id) <= count) return true;
  logLine(std::string(who) + ": " + object.path() + ": target " + std::to_string(id) + " is outside " +
          std::string(list) + " (1 to " + std::to_string(count) + "); keeping the current target");
  return false;
}

std::optional<int> parseTargetId(std::string_view text, std::string_view who, const GameObject& object) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: from_chars stops at the first character it can't use, so "2b" yields 2
  // without an error but leaves end short.
  if (error == std::errc() && end == text.data() + text.size()) return value;
  logLine(std::string(who) + ": " + object.path() + ": \"" + std::string(text) + "\" is not a target number");
  return std::nullopt;
}

}  // namespace rw
