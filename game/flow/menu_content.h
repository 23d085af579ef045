#pragma once
// Checks the menus of "Main Menu" make of their scene settings when the scene
// loads, beyond the required settings the reflection reports unset, so a
// menu that would silently do nothing is reported with the setting's name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/widgets.h"

namespace rw::menu {

// A loading panel covers the menu while a load is on its way: a Panel that
// takes every tap, so no button beneath it starts a second load.
inline void checkModalPanel(std::vector<std::string>& problems, const ObjectRef& ref, std::string_view setting) {
  GameObject* o = ref.get();
  if (!o) return;
  const Panel* panel = o->getComponent<Panel>();
  if (!panel || !panel->modal)
    problems.push_back(std::string(setting) + " " + o->path() + " must be a Panel with modal true");
}

// Raised by one; a stored value already at the top of the range stays there
// (with a log line) instead of wrapping round to a negative number.
int raisedByOne(int value, std::string_view key);

}  // namespace rw::menu
