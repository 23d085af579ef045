#pragma once
// The scene's UI event system: the object that owns how pointer input reaches
// the UI. A scene needs one; a second one is left unused (the first active one
// in scene order is current).

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class EventSystem : public Component {
 public:
  // How far a pointer moves, in logical pixels, before a press becomes a drag.
  int pixelDragThreshold = 8;

  static void reflect(TypeBuilder<EventSystem>& t) {
    t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  }

  // The first enabled event system on an active object in the loaded scenes,
  // whether or not it has woken yet; null when there is none.
  static EventSystem* current();
};

// Turns the pointer, keys and gamepad into UI events for its event system.
// `forceModuleActive` asks a touch-only device to keep the module taking
// input without a pointer; the desktop UI always takes the mouse and the
// first finger, so here it is carried as the scene sets it.
class StandaloneInputModule : public Component {
 public:
  bool forceModuleActive = false;

  static void reflect(TypeBuilder<StandaloneInputModule>& t) {
    t.field("forceModuleActive", &StandaloneInputModule::forceModuleActive);
  }
};

}  // namespace rw
