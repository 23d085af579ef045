#pragma once
// A pass-through marker: hides itself when anything enters it.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class NextPosition : public Component {
 public:
  void onTriggerEnter(GameObject& other) override;
};

}  // namespace rw
