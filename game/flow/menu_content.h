#pragma once
// Checks the menus of "Main Menu" make of their scene settings when the scene
// loads, so a missing reference or link is reported with the setting's name
// instead of a menu that silently does nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/widgets.h"

namespace rw::menu {

inline void requireObject(std::vector<std::string>& problems, const ObjectRef& ref, std::string_view setting) {
  if (!ref) problems.push_back(std::string(setting) + " is not set");
}

template <class T>
void requireComponent(std::vector<std::string>& problems, const CompRef<T>& ref, std::string_view setting) {
  if (!ref) problems.push_back(std::string(setting) + " is not set");
}

inline void requireLink(std::vector<std::string>& problems, const std::string& link, std::string_view setting) {
  if (link.empty()) problems.push_back(std::string(setting) + " is empty: every store link is part of the content");
}

// A loading panel covers the menu while a load is on its way: a Panel that
// takes every tap, so no button beneath it starts a second load.
inline void requireModalPanel(std::vector<std::string>& problems, const ObjectRef& ref, std::string_view setting) {
  GameObject* o = ref.get();
  if (!o) {
    problems.push_back(std::string(setting) + " is not set");
    return;
  }
  const Panel* panel = o->getComponent<Panel>();
  if (!panel || !panel->modal)
    problems.push_back(std::string(setting) + " " + o->path() + " must be a Panel with modal true");
}

// Raised by one; a stored value already at the top of the range stays there
// (with a log line) instead of wrapping round to a negative number.
int raisedByOne(int value, std::string_view key);

}  // namespace rw::menu
