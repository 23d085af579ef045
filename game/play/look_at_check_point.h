#pragma once
// The checkpoint tracker on the player vehicle: each checkpoint driven
// through hides itself, shows the next one of the level's route (or its end
// point after the last) and puts 30 seconds on the clock; a volume tagged
// "GameOver" ends the run as a crash.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class LookAtCheckPoint : public Component {
 public:
  static constexpr float kBonusSeconds = 30.0f;

  int levelPrefs = 0;
  int count = 0;

  static void reflect(TypeBuilder<LookAtCheckPoint>& t) {
    t.field("levelPrefs", &LookAtCheckPoint::levelPrefs).field("count", &LookAtCheckPoint::count);
  }

  void start() override;
  void onTriggerEnter(GameObject& other) override;

 private:
  void passCheckPoint(GameObject& checkPoint);
  void crash();
};

}  // namespace rw
