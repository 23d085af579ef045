/*
 * Adds one to a stored counter; the limit is tested before adding because signed overflow is
 * undefined in C++.
 */
#include "game/flow/menu_content.h"

#include <limits>

#include "platform/engine/log.h"

namespace rw::menu {

int raisedByOne(int value, std::string_view key) {
  if (value == std::numeric_limits<int>::max()) {
    logLine("store: \"" + std::string(key) + "\" is already " + std::to_string(value) + " and stays there");
    return value;
  }
  return value + 1;
}

}  // namespace rw::menu
