#pragma once
// Skid marks behind sliding tyres: put it on a car beside its
// VehicleController, with `marks` the scene's SkidMarks. Each wheel that
// slides on asphalt lays a dark trail under its contact point, darker the
// harder it slides; the trail lifts as soon as the tyre grips again or
// leaves the ground.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/skid_marks.h"

namespace rw {

class TyreMarks : public Component {
 public:
  CompRef<SkidMarks> marks;
  float startSlip = 0.15f;   // slip (0..1) at which a tyre starts to mark
  float fullSlip = 0.6f;     // and from which it marks at full strength
  float minSpeedKmh = 8.0f;
  int firstTrail = 0;        // the marks' trails this car uses: firstTrail to firstTrail + 3

  static void reflect(TypeBuilder<TyreMarks>& t) {
    t.field("marks", &TyreMarks::marks, kRequired)
        .field("startSlip", &TyreMarks::startSlip)
        .field("fullSlip", &TyreMarks::fullSlip)
        .field("minSpeedKmh", &TyreMarks::minSpeedKmh)
        .field("firstTrail", &TyreMarks::firstTrail);
  }

  void update() override;
  void onDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
