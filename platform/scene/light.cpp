/*
 * Tests whether a light can shine, leaving nightOnly to gatherPointLights.
 */
#include "platform/scene/light.h"

namespace rw {

bool Light::shining() const {
  return isActiveAndEnabled() && range > 0 && intensity > 0 && (color.r > 0 || color.g > 0 || color.b > 0);
}

}  // namespace rw
