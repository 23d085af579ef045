#pragma once
// A trigger that lets every football entering it fly free under physics.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class items : public Component {
 public:
  void onTriggerEnter(GameObject& other) override;
};

}  // namespace rw
