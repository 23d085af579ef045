#include "game/behaviours/aspect_scale.h"

#include "platform/engine/game_object.h"

namespace rw {

float aspectScaled(float value, float screenWidth, float screenHeight) {
  // A screen not laid out yet (no size) leaves the value as the scene gave it.
  if (!(screenWidth > 0) || !(screenHeight > 0)) return value;
  return value * kReferenceHeight / kReferenceWidth * screenWidth / screenHeight;
}

void scaleXForScreen(GameObject& object, float screenWidth, float screenHeight) {
  glm::vec3 scale = object.transform().localScale();
  scale.x = aspectScaled(scale.x, screenWidth, screenHeight);
  object.transform().setLocalScale(scale);
}

void scalePositionXForScreen(GameObject& object, float screenWidth, float screenHeight) {
  glm::vec3 position = object.transform().localPosition();
  position.x = aspectScaled(position.x, screenWidth, screenHeight);
  object.transform().setLocalPosition(position);
}

}  // namespace rw
