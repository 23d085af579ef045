#pragma once
// Makes sure the scene's UI takes input: when its object is created and no
// event system exists in the loaded scenes, it makes one, named "EventSystem",
// with a standard input module forced active.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class EventSystemChecker : public Component {
 public:
  static constexpr const char* kObjectName = "EventSystem";
  void awake() override;
};

}  // namespace rw
