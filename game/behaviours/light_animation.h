#pragma once
// Plays a light's intensity from a curve: once and then holding the last
// value, over and over (back at the default intensity for one frame between
// plays), or once and then putting the light out.

#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class LightAnimation : public Component {
 public:
  AnimationCurve lightIntenseCurve;
  float m_DefaultIntensity = 0;
  bool disableOnAnimEnd = false;
  bool m_LoopAnimation = false;

  static void reflect(TypeBuilder<LightAnimation>& t) {
    t.field("lightIntenseCurve", &LightAnimation::lightIntenseCurve)
        .field("m_DefaultIntensity", &LightAnimation::m_DefaultIntensity)
        .field("disableOnAnimEnd", &LightAnimation::disableOnAnimEnd)
        .field("m_LoopAnimation", &LightAnimation::m_LoopAnimation);
  }

  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;
  float animationTime() const { return lightIntenseAnimTime; }

 private:
  float lightIntenseAnimTime = 0;
  bool reported_ = false;  // a missing light or an empty curve is logged once
};

}  // namespace rw
