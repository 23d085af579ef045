// Scenario steps for driving and contacts:
//   drive throttle T steer S [brake B]   holds the inputs (T, S in -1..1, B in 0..1) until changed
//   touch REF                             puts the player's car on REF and waits for the contact
//   place REF [back M] [left M]          puts the player's car at rest on the ground at REF, facing REF's
//                                         forward, moved M metres back along it or to its left
//   expect near REF REF DISTANCE          the two objects lie within DISTANCE metres
//   expect speed MIN MAX                  the player's car moves at MIN to MAX km/h

#include <cmath>
#include <memory>
#include <sstream>

#include "app/scenario/game_steps.h"
#include "app/scenario/runner.h"
#include "app/scenario/step_args.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_scene_manager.h"

namespace rw::scenario {
namespace {

// A touch gives up after this many physics steps (1.2 s) without the contact.
constexpr uint64_t kTouchSteps = 60;

// Parses within kFloat32 before narrowing to float. The parser's own error is dropped because the
// callers word theirs with the range or usage they expect.
std::optional<float> numberf(const Token& t) {
  std::string ignored;
  if (auto v = number(t, kFloat32, &ignored)) return static_cast<float>(*v);
  return std::nullopt;
}

// Keeps three significant digits, not three decimals: 12.3456 becomes "12.3" and 1234.5 becomes
// "1.23e+03". speed() uses it for km/h too.
std::string metres(float value) {
  std::ostringstream out;
  out.precision(3);
  out << value;
  return out.str();
}

// Shared by the drive command, which writes it, and the frame hook, which reads it. While
// `holding` is false the hook leaves the axes alone, which is not the same as holding them at
// zero.
struct HeldInput {
  bool holding = false;
  float throttle = 0.0f;
  float steer = 0.0f;
  float brake = 0.0f;
};

// Writes *out only on success, so callers return the failure before touching their pointer.
StepResult objectFor(Runner& r, const Token& token, GameObject** out) {
  std::string error;
  auto ref = r.ref(token, &error);
  if (!ref) return StepResult::fail(error);
  GameObject* object = objectOf(*ref);
  if (!object) return StepResult::fail("\"" + token.text + "\" is not an object (or an empty reference)");
  *out = object;
  return StepResult::pass();
}

// Checks every value before changing `held`, so a faulty step leaves the earlier inputs in force.
StepResult drive(Runner& r, const std::vector<Token>& a, HeldInput& held) {
  const char* usage = "usage: drive throttle T steer S [brake B]";
  if ((a.size() != 4 && a.size() != 6) || a[0].text != "throttle" || a[2].text != "steer" ||
      (a.size() == 6 && a[4].text != "brake"))
    return StepResult::fail(usage);
  const auto throttle = numberf(a[1]);
  const auto steer = numberf(a[3]);
  // Without the brake words this is a valid 0, so the message that reads a[5] is reached only when
  // a[5] exists.
  const auto brake = a.size() == 6 ? numberf(a[5]) : std::optional<float>(0.0f);
  if (!throttle || *throttle < -1.0f || *throttle > 1.0f)
    return StepResult::fail("throttle \"" + a[1].text + "\" must be a number from -1 to 1");
  if (!steer || *steer < -1.0f || *steer > 1.0f)
    return StepResult::fail("steer \"" + a[3].text + "\" must be a number from -1 to 1");
  if (!brake || *brake < 0.0f || *brake > 1.0f)
    return StepResult::fail("brake \"" + a[5].text + "\" must be a number from 0 to 1");
  // The whole state is replaced: a drive step that names no brake releases one held before.
  held = {true, *throttle, *steer, *brake};
  if (*throttle == 0.0f && *steer == 0.0f && *brake == 0.0f) {
    // Let go: the on-screen controls have the axes again.
    held.holding = false;
    Input& input = r.host().engine().input();
    // With `holding` off the hook merely stops writing; clearing the axes is what takes back the
    // values it set. The names must match those in addDriveSteps().
    for (const char* axis : {"throttle", "steer", "brake"}) input.clearVirtualAxis(axis);
  }
  return StepResult::pass();
}

// Moves the car onto the target, then runs frames until a contact between the two bodies is
// notified or the step limit is reached. Everything that can be refused is refused before the car
// is moved.
StepResult touch(Runner& r, const std::vector<Token>& a) {
  if (a.size() != 1) return StepResult::fail("usage: touch REF");
  GameObject* target = nullptr;
  if (auto f = objectFor(r, a[0], &target); !f.ok) return f;
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics) return StepResult::fail("the game runs without physics");
  VehicleController* vehicle = VehicleSceneManager::activePlayerVehicle();
  if (!vehicle) return StepResult::fail("there is no active player vehicle to touch " + target->path() + " with");
  GameObject& car = vehicle->gameObject();
  // Contacts are matched against the object that owns the body, which may differ from the target
  // named in the step. The same lookup below rules out parts of the player's own car.
  GameObject& owner = PhysicsSystem::bodyOwnerOf(*target);
  if (&owner == &car || &PhysicsSystem::bodyOwnerOf(car) == &owner)
    return StepResult::fail(target->path() + " is part of the player vehicle");
  if (!target->activeInHierarchy()) return StepResult::fail(target->path() + " is not active");
  if (!physics->bodyOf(owner))
    return StepResult::fail(target->path() + " has no enabled collider, so nothing can touch it");

  // Onto the target, upright with the car's heading, and never sunk into the
  // ground below it.
  glm::vec3 position = target->transform().position();
  // Height of the car's origin above the ground with the springs at rest length, taken from the
  // lower wheel mount. Rest length 0.3, radius 0.35 and a mount at -0.2 give 0.3 + 0.35 + 0.2 =
  // 0.85.
  const float rideHeight = vehicle->suspensionRestLength + vehicle->wheelRadius -
                           std::min(vehicle->frontWheel.y, vehicle->rearWheel.y);
  // The ray starts 0.01 higher so that a target lying right on the ground still finds it. The car
  // is only ever raised: with ground at 0 and ride height 0.85, a target at 0.2 gives 0.85 and one
  // at 3 stays at 3. Without a hit the target's height is kept.
  if (auto ground = physics->rayCast(position + glm::vec3(0.0f, 0.01f, 0.0f), {0.0f, -1.0f, 0.0f}, 100.0f))
    position.y = std::max(position.y, ground->point.y + rideHeight);
  const float heading = headingDegrees(car.transform().rotation());
  car.transform().setPosition(position);
  car.transform().setRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f)));

  const ObjectRef carRef = car.ref();
  const ObjectRef ownerRef = owner.ref();
  bool touched = false;
  // The two objects may be notified in either order, so both are tried. The third argument is
  // ignored. The lambda holds references to locals of this function and must not outlive it.
  const uint64_t listener = physics->addContactListener([&](GameObject& one, GameObject& two, bool) {
    const ObjectRef x = one.ref(), y = two.ref();
    if ((x == carRef && y == ownerRef) || (y == carRef && x == ownerRef)) touched = true;
  });
  // The limit counts physics steps, not frames, as one frame need not equal one step.
  const uint64_t start = physics->steps();
  bool running = true;
  while (!touched && physics->steps() - start < kTouchSteps && running) running = r.frame();
  // Removed before any of the returns below, because the listener refers to `touched` and the refs
  // on this stack.
  physics->removeContactListener(listener);
  // Tested before `running`, so a contact in the very frame that ended the game still passes.
  if (touched) return StepResult::pass();
  if (!running) return StepResult::fail("the game stopped before the car touched " + target->path());
  return StepResult::fail("the car was put on " + target->path() + " but no contact with it was notified within " +
                          std::to_string(kTouchSteps) + " physics steps (already touching it?)");
}

StepResult place(Runner& r, const std::vector<Token>& a) {
  const char* usage = "usage: place REF [back METRES] [left METRES]";
  // REF plus whole word-and-value pairs always makes an odd count, so each word in the loop has
  // its value.
  if (a.empty() || a.size() % 2 != 1) return StepResult::fail(usage);
  GameObject* target = nullptr;
  if (auto f = objectFor(r, a[0], &target); !f.ok) return f;
  float back = 0.0f, left = 0.0f;
  // The pairs may come in either order, a repeated word keeps its last value, and a negative
  // distance moves the car the opposite way.
  for (size_t i = 1; i + 1 < a.size(); i += 2) {
    const auto value = numberf(a[i + 1]);
    if (!value || (a[i].text != "back" && a[i].text != "left")) return StepResult::fail(usage);
    (a[i].text == "back" ? back : left) = *value;
  }
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics) return StepResult::fail("the game runs without physics");
  VehicleController* vehicle = VehicleSceneManager::activePlayerVehicle();
  if (!vehicle) return StepResult::fail("there is no active player vehicle to place at " + target->path());
  // Only the heading is taken over, so a tilted target does not tilt the car.
  const float heading = headingDegrees(target->transform().rotation());
  const glm::quat facing = glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f));
  // The offset is turned into the target's heading: +x is left and -z is back. At heading 0, `back
  // 5 left 2` adds (2, 0, -5); at 90 degrees it adds (-5, 0, -2).
  glm::vec3 position = target->transform().position() + facing * glm::vec3(left, 0.0f, -back);
  const float rideHeight = vehicle->suspensionRestLength + vehicle->wheelRadius -
                           std::min(vehicle->frontWheel.y, vehicle->rearWheel.y);
  // Starts 50 above and reaches 200 down, so ground up to 150 below the spot is found. Unlike
  // touch(), this step fails when there is none.
  auto ground = physics->rayCast(position + glm::vec3(0.0f, 50.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 200.0f);
  if (!ground) return StepResult::fail("there is no ground under " + target->path() + " to place the car on");
  // The target's own height is replaced, not used as a minimum: ground at 2 and ride height 0.85
  // put the car at 2.85.
  position.y = ground->point.y + rideHeight;
  GameObject& car = vehicle->gameObject();
  car.transform().setPosition(position);
  car.transform().setRotation(facing);
  // Moving the transform does not stop the body, so its velocities are zeroed for the car to be at
  // rest.
  if (auto* body = car.getComponent<Rigidbody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  return StepResult::pass();
}

StepResult speed(Runner&, const std::vector<Token>& a) {
  if (a.size() != 2) return StepResult::fail("usage: expect speed MIN MAX (km/h)");
  const auto low = numberf(a[0]);
  const auto high = numberf(a[1]);
  if (!low || !high || *low > *high) return StepResult::fail("expect speed wants two speeds in km/h, the lower first");
  VehicleController* vehicle = VehicleSceneManager::activePlayerVehicle();
  if (!vehicle) return StepResult::fail("there is no active player vehicle");
  const float now = vehicle->speedKmh();
  // Both ends are included, so equal MIN and MAX ask for that exact speed.
  if (now >= *low && now <= *high) return StepResult::pass();
  return StepResult::fail("the car moves at " + metres(now) + " km/h");
}

StepResult near(Runner& r, const std::vector<Token>& a) {
  if (a.size() != 3) return StepResult::fail("usage: expect near REF REF DISTANCE");
  GameObject* one = nullptr;
  GameObject* two = nullptr;
  if (auto f = objectFor(r, a[0], &one); !f.ok) return f;
  if (auto f = objectFor(r, a[1], &two); !f.ok) return f;
  const auto limit = numberf(a[2]);
  if (!limit || *limit < 0.0f) return StepResult::fail("the distance \"" + a[2].text + "\" must be a number of metres");
  // Measured between the two origins in all three axes, not between surfaces: (0, 0, 0) and (3, 4,
  // 0) are 5 apart, and a limit of 5 passes.
  const float distance = glm::length(one->transform().position() - two->transform().position());
  if (distance <= *limit) return StepResult::pass();
  return StepResult::fail(one->path() + " and " + two->path() + " are " + metres(distance) + " m apart");
}

}  // namespace

void addDriveSteps(Runner& runner) {
  // Both lambdas below own a share of this state, so it lives on after this function returns.
  auto held = std::make_shared<HeldInput>();
  // Sets the held values again on every call of the hook once the game has started. It captures
  // the runner by reference and so relies on the runner outliving it.
  runner.addFrameHook([held, &runner] {
    if (!held->holding || !runner.started()) return;
    Input& input = runner.host().engine().input();
    input.setVirtualAxis("throttle", held->throttle);
    input.setVirtualAxis("steer", held->steer);
    input.setVirtualAxis("brake", held->brake);
  });
  runner.addCommand("drive", [held](Runner& r, const std::vector<Token>& a) { return drive(r, a, *held); });
  runner.addCommand("touch", touch);
  runner.addCommand("place", place);
  runner.addCheck("near", near);
  runner.addCheck("speed", speed);
  // "@TAG" picks the tagged object nearest the car the player drives.
  runner.refContext().playerVehicle = []() -> GameObject* {
    // Looked up on each call instead of being stored, so a change of vehicle is followed; null
    // means there is none.
    VehicleController* vehicle = VehicleSceneManager::activePlayerVehicle();
    return vehicle ? &vehicle->gameObject() : nullptr;
  };
}

}  // namespace rw::scenario
