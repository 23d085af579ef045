#pragma once
// A hard knock against something solid (a wall, a tree, a rock, a truck):
// put it on a car, with `hit` an AudioSource holding the crash_impact clip.
// A contact faster than `minSpeed` bangs, louder the harder it was, jolts
// the `shake` camera, and from `sparksSpeed` on throws `sparks` from where
// it hit. What a car drives on (tagged "Concrete") and the jump courses'
// toys (the `quietTags`) make no bang: they have their own sounds.

#include <string>
#include <vector>

#include "game/driving/camera_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/scene_view.h"

namespace rw {

class ImpactFeedback : public Component {
 public:
  CompRef<AudioSource> hit;
  CompRef<CameraShake> shake;     // may be left empty
  CompRef<ParticleBurst> sparks;  // may be left empty
  std::vector<std::string> quietTags{"Concrete", "ball", "ballon", "card", "target"};
  float minSpeed = 3.0f;      // m/s of closing speed that makes a sound
  float fullSpeed = 20.0f;    // m/s of the loudest bang
  float sparksSpeed = 9.0f;   // m/s from which the hit throws sparks
  float minVolume = 0.2f;
  float maxShake = 0.8f;

  // Bangs so far, for a look from outside.
  int hits = 0;

  static void reflect(TypeBuilder<ImpactFeedback>& t) {
    t.field("hit", &ImpactFeedback::hit, kRequired)
        .field("shake", &ImpactFeedback::shake)
        .field("sparks", &ImpactFeedback::sparks)
        .field("quietTags", &ImpactFeedback::quietTags)
        .field("minSpeed", &ImpactFeedback::minSpeed)
        .field("fullSpeed", &ImpactFeedback::fullSpeed)
        .field("sparksSpeed", &ImpactFeedback::sparksSpeed)
        .field("minVolume", &ImpactFeedback::minVolume)
        .field("maxShake", &ImpactFeedback::maxShake)
        .field("hits", &ImpactFeedback::hits);
  }

  void onCollisionEnter(const Collision& collision) override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
