#pragma once
// The player vehicle's scoring and finish contacts: checkpoints and balls
// score on the HUD, the finish stops the vehicle and wins the level seven
// seconds later, "Fail" volumes crash the run, and the balloon markers
// "c1b1" to "c5b5" show their balloons.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class checkp : public Component {
 public:
  static constexpr double kStopDelaySeconds = 1.0;
  static constexpr double kWinDelaySeconds = 7.0;
  static constexpr double kBurstSeconds = 0.5;
  static constexpr double kBallLifeSeconds = 4.0;

  std::vector<ObjectRef> particls;
  CompRef<AudioSource> ballhit;
  CompRef<AudioSource> checkpoint;
  ObjectRef mainCamera;
  ObjectRef carr;
  ObjectRef currtparticle;
  int index = 0;
  ObjectRef des;

  static void reflect(TypeBuilder<checkp>& t) {
    t.field("particls", &checkp::particls)
        .field("ballhit", &checkp::ballhit)
        .field("checkpoint", &checkp::checkpoint)
        .field("mainCamera", &checkp::mainCamera)
        .field("carr", &checkp::carr)
        .field("currtparticle", &checkp::currtparticle)
        .field("index", &checkp::index)
        .field("des", &checkp::des)
        .op("waittorig", &checkp::waittorig);
  }

  void start() override;
  void onTriggerEnter(GameObject& other) override;
  void waittorig();

 private:
  void finish();
  void hitBall(GameObject& ball);
  void showBalloon(const GameObject& marker);
  Routine waitfor();
  Routine waitparticl(ObjectRef burst);
  Routine wait(ObjectRef ball);
};

}  // namespace rw
