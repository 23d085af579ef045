#pragma once
// The thump of a car coming down from a jump: put it on a car beside its
// VehicleController and Rigidbody, with `thump` an AudioSource holding the
// landing_thump clip. When the wheels touch again after at least
// `minAirSeconds` with none on the ground, the impact (how fast the car came
// down, or how fast a spring was squeezed, whichever is more) sets the
// thump's volume, and jolts the `shake` camera; a landing softer than
// `minImpact` makes no sound.

#include "game/driving/camera_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class LandingThump : public Component {
 public:
  CompRef<AudioSource> thump;
  CompRef<CameraShake> shake;     // may be left empty
  float minAirSeconds = 0.2f;
  float minImpact = 2.0f;         // m/s: softer landings are silent
  float fullImpact = 9.0f;        // m/s: the loudest thump
  float minVolume = 0.25f;        // the thump of a landing just over minImpact
  float maxShake = 0.45f;         // the camera kick of the hardest landing

  // Landings heard so far, and the impact of the last one (m/s).
  int landings = 0;
  float lastImpact = 0.0f;

  static void reflect(TypeBuilder<LandingThump>& t) {
    t.field("thump", &LandingThump::thump, kRequired)
        .field("shake", &LandingThump::shake)
        .field("minAirSeconds", &LandingThump::minAirSeconds)
        .field("minImpact", &LandingThump::minImpact)
        .field("fullImpact", &LandingThump::fullImpact)
        .field("minVolume", &LandingThump::minVolume)
        .field("maxShake", &LandingThump::maxShake)
        .field("landings", &LandingThump::landings)
        .field("lastImpact", &LandingThump::lastImpact);
  }

  void onEnable() override;
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  void land(float impact);

  float airSeconds_ = 0.0f;
  float fallSpeed_ = 0.0f;  // m/s downwards in the last frame in the air
};

}  // namespace rw
