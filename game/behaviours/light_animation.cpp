/*
 * Steps a light through its curve by scaled frame time, and picks what happens past the last key
 * from two flags, looping taking precedence over switching off.
 */
#include "game/behaviours/light_animation.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/light.h"

namespace rw {

void LightAnimation::update() {
  Light* light = gameObject().getComponent<Light>();
  if (!light || lightIntenseCurve.empty()) {
    if (!reported_)
      logLine("LightAnimation: " + gameObject().path() +
              (light ? ": lightIntenseCurve has no keys" : ": no Light on the object") + "; nothing to animate");
    reported_ = true;
    return;
  }
  // The time advances after the sample, so play starts at 0. With an end time of 1 and 0.4 s
  // frames it samples 0, 0.4 and 0.8; at 1.2 the curve is no longer read.
  if (lightIntenseAnimTime <= lightIntenseCurve.endTime()) {
    light->intensity = lightIntenseCurve.Evaluate(lightIntenseAnimTime);
    lightIntenseAnimTime += static_cast<float>(engine().clock().deltaTime());
  } else if (m_LoopAnimation) {
    light->intensity = m_DefaultIntensity;
    lightIntenseAnimTime = 0;
  } else if (disableOnAnimEnd) {
    light->setEnabled(false);
  }
}

void LightAnimation::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Light>()) problems.push_back("LightAnimation needs a Light on its object");
  if (lightIntenseCurve.empty()) problems.push_back("LightAnimation.lightIntenseCurve has no keys");
}

}  // namespace rw
