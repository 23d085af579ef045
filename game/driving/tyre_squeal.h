#pragma once
// The squeal of tyres sliding on the road: put it on a car beside its
// VehicleController, with `squeal` a looped AudioSource (the tyre_squeal
// clip). The hardest-sliding wheel on asphalt sets how loud and how high the
// squeal is; the loop starts when a slide begins and stops once the tyres
// grip again. Loose ground (dirt, grass, sand) does not squeal: it throws up
// dust instead.

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class TyreSqueal : public Component {
 public:
  CompRef<AudioSource> squeal;
  float startSlip = 0.1f;    // wheel slip (0 gripping .. 1 sliding) where the squeal sets in
  float fullSlip = 0.55f;    // and where it is at its loudest
  float maxVolume = 0.7f;
  float minPitch = 0.85f;    // at the start of a slide
  float maxPitch = 1.25f;    // at full slide
  float minSpeedKmh = 8.0f;  // slower than this nothing squeals

  static void reflect(TypeBuilder<TyreSqueal>& t) {
    t.field("squeal", &TyreSqueal::squeal, kRequired)
        .field("startSlip", &TyreSqueal::startSlip)
        .field("fullSlip", &TyreSqueal::fullSlip)
        .field("maxVolume", &TyreSqueal::maxVolume)
        .field("minPitch", &TyreSqueal::minPitch)
        .field("maxPitch", &TyreSqueal::maxPitch)
        .field("minSpeedKmh", &TyreSqueal::minSpeedKmh);
  }

  // 0 silent .. 1 full squeal, as heard this frame.
  float level() const { return level_; }

  void update() override;
  void onDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  float level_ = 0.0f;
};

}  // namespace rw
