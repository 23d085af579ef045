/*
 * Turns the vehicle's trigger contacts into score, failure, balloons or the finish, choosing by
 * the other object's tag. Contacts act at once on the HUD, while stopping the car, winning, hiding
 * bursts and destroying balls follow through delayed calls. Those calls look their objects up
 * again when they run, since these may be gone by then.
 */
#include "game/play/checkp.h"

#include <array>
#include <string_view>

#include "game/play/ballonmovement.h"
#include "game/play/bodies.h"
#include "game/play/hud_camera_script.h"
#include "game/shared/scene_access.h"
#include "platform/engine/engine.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {

void checkp::start() {
  audioSystem().setPaused(false);
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(false);
  // The delays below run in scaled time, so a scale left at 0 would hold them up.
  engine().clock().setTimeScale(1);
}

void checkp::onTriggerEnter(GameObject& other) {
  HudCameraScript* hud = HudCameraScript::instance;
  const std::string& tag = other.tag();
  if (tag == "CheckPoint") {
    if (AudioSource* sound = checkpoint.get()) sound->play();
    if (hud) hud->scoreadd();
    // Switching the checkpoint off keeps it from scoring twice.
    other.setActive(false);
  }
  if (tag == "Finish") finish();
  if (tag == "ball") hitBall(other);
  if (tag == "Fail" && hud) hud->LevelFailed();
  if (tag == "ballon") showBalloon(other);
}

// Both delays count from the contact: the car stops after 1 second and the win follows at 7, so
// the stopped car stays in view for about 6.
void checkp::finish() {
  carr = gameObject().ref();
  if (HudCameraScript* hud = HudCameraScript::instance) setActive(hud->controls, false);
  invoke("waittorig", kStopDelaySeconds);
  startRoutine(waitfor());
}

void checkp::waittorig() {
  GameObject* car = carr.get();
  if (!car) return;
  if (VehicleController* controller = car->getComponent<VehicleController>()) controller->setEnabled(false);
  // Kinematic stops physics from moving the body; disabling the controller alone would let it roll
  // on.
  if (Rigidbody* body = car->getComponent<Rigidbody>()) body->setKinematic(true);
  if (GameObject* shown = car->child(0)) shown->setActive(true);
  setActive(mainCamera, false);
}

Routine checkp::waitfor() {
  co_await seconds(kWinDelaySeconds);
  if (HudCameraScript* hud = HudCameraScript::instance) hud->LevelComplete();
}

void checkp::hitBall(GameObject& ball) {
  if (AudioSource* sound = ballhit.get()) sound->play();
  if (HudCameraScript* hud = HudCameraScript::instance) hud->scoreadd();
  des = ball.ref();
  ObjectRef burst;
  // Without bursts in the scene the hit still scores and releases the ball.
  if (!particls.empty()) {
    index = engine().random().range(0, static_cast<int>(particls.size()));
    currtparticle = particls[static_cast<size_t>(index)];
    burst = currtparticle;
    setActive(burst, true);
  }
  // The collider may sit on a child, so the body is looked for up through its parents.
  makeDynamic(bodyOf(ball));
  // The routine gets its own burst reference, because another hit within the half second may
  // overwrite currtparticle.
  startRoutine(waitparticl(burst));
  startRoutine(wait(ball.ref()));
}

Routine checkp::waitparticl(ObjectRef burst) {
  co_await seconds(kBurstSeconds);
  setActive(burst, false);
}

Routine checkp::wait(ObjectRef ball) {
  co_await seconds(kBallLifeSeconds);
  if (GameObject* o = ball.get()) engine().destroy(*o);
}

void checkp::showBalloon(const GameObject& marker) {
  static constexpr std::array<std::string_view, ballonmovement::kBalloonCount> kMarkers{"c1b1", "c2b2", "c3b3",
                                                                                       "c4b4", "c5b5"};
  ballonmovement* holder = ballonmovement::instance;
  if (!holder) return;
  // The marker's place in the list is the balloon's index: "c3b3" matches at i = 2 and shows the
  // third balloon. Other names show nothing.
  for (size_t i = 0; i < kMarkers.size(); ++i) {
    if (marker.name() != kMarkers[i]) continue;
    if (i < holder->ballons.size()) setActive(holder->ballons[i], true);
    return;
  }
}

}  // namespace rw
