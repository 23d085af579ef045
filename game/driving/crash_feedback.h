#pragma once
// What the player sees and hears in the frame the car drives into a crash
// ("GameOver") or fail ("Fail") volume, before the result screen takes over
// at the end of that very frame: `burst` plays, `impact` sounds and `shake`
// jolts the camera; and the crash record (what was hit, how fast) is stored
// for the result screen's crash panel. Put it on the player's car.

#include "game/driving/camera_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/scene_view.h"

namespace rw {

class CrashFeedback : public Component {
 public:
  CompRef<ParticleBurst> burst;
  CompRef<AudioSource> impact;
  CompRef<CameraShake> shake;  // may be left empty

  static void reflect(TypeBuilder<CrashFeedback>& t) {
    t.field("burst", &CrashFeedback::burst, kRequired)
        .field("impact", &CrashFeedback::impact, kRequired)
        .field("shake", &CrashFeedback::shake);
  }

  void onTriggerEnter(GameObject& other) override;
  void checkContent(std::vector<std::string>& problems) const override;
};

// "Pond" for "Pond3": a hazard's name without the number that tells its copies apart.
std::string crashSiteName(const std::string& objectName);

}  // namespace rw
