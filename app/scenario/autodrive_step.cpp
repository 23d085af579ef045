// `autodrive [within SECONDS] [pace FRACTION] [spare FRACTION]`: a simple autopilot for the player's car. It
// aims at the nearest active checkpoint, then at the finish, and works the
// same virtual axes the HUD's hold buttons do ("throttle", "steer", "brake"),
// only while those controls are on screen, as a player's thumbs would. It
// slows for the bend that follows the checkpoint it is heading for (where the
// level has a driving line, it follows that road instead and slows for its
// bends), backs out
// when it is stuck, waits for traffic that will cross its way, and stops when
// the run ends ("Game Over") or fails when
// the time is up (default 600 s of game time). `pace` scales the speeds it
// aims for (1 by default): a slow, careless driver is pace 0.6 or so. With
// `spare`, a completed run must leave at least that share of the level's
// whole time (its clock plus 30 s per checkpoint) on the clock, and the car
// must never have lain on its roof.
//
// With RW_AUTODRIVE_TABLE set it prints one line per run: the vehicle, the
// level, the seconds left and what the car ran into.
//
// With RW_AUTODRIVE_TRACE set it writes where it is to stderr, every that many
// frames (any other value: once a second).

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <glm/glm.hpp>

#include "app/scenario/game_steps.h"
#include "app/scenario/runner.h"
#include "app/scenario/step_args.h"
#include "app/scenario/traffic_watch.h"
#include "game/play/hud_camera_script.h"
#include "game/shared/scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_scene_manager.h"

namespace rw::scenario {

namespace {

constexpr double kDefaultSeconds = 600.0;
constexpr float kCruise = 32.0f;        // m/s on open road, at least; bends are planned from it
constexpr float kFastestCruise = 36.0f;  // m/s on open road in a fast car
constexpr float kCruiseShareOfTop = 0.85f;
constexpr float kBrakeComfort = 4.5f;   // m/s^2 it plans to brake with when it knows nothing of the car
// Share of the car's own brakes it plans with: firm, with some left for a late bend.
constexpr float kBrakeShare = 0.6f;
constexpr float kSteerFullDegrees = 18.0f;
// It steers for a point this far ahead along the road: seconds of its speed, within a few metres.
constexpr float kLookAheadSeconds = 0.8f;
constexpr float kLookAheadShortest = 9.0f;
constexpr float kLookAheadLongest = 30.0f;
constexpr float kSlowest = 7.0f;  // m/s it never plans to go below
// Past a gate's line by this much and the gate is still there: it missed it, and goes back for it.
constexpr float kMissedGate = 3.0f;
constexpr float kStuckSpeed = 1.0f;     // m/s
constexpr double kStuckSeconds = 1.5;
constexpr double kBackOutSeconds = 1.2;
constexpr int kTrafficRefreshFrames = 60;  // a scene's traffic is looked for again once a second
constexpr float kLineGrip = 6.0f;        // m/s^2 sideways it plans to keep on a winding road
constexpr float kLineSwitch = 60.0f;     // metres off its line before it takes another

glm::vec2 ground(glm::vec3 p) { return {p.x, p.z}; }

// Heading of a ground direction, degrees; 0 along +z, growing towards +x.
float headingOf(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// The speed it takes a bend of this many degrees at.
float cornerSpeed(float turnDegrees, float cruise) {
  float t = std::min(std::abs(turnDegrees), 150.0f);
  if (t < 10.0f) return cruise;
  return std::max(9.0f, cruise - (cruise - 12.0f) * t / 90.0f);
}

GameObject* nearestActive(const char* tag, glm::vec2 from) {
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (GameObject* o : Engine::current().findAllWithTag(tag)) {
    float d = glm::length(ground(o->transform().position()) - from);
    if (!best || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

// The road a route's driver follows: the points of the nearest active object
// tagged "DrivingLine", in order, where the level has one. Winding roads
// between the gates are driven along it rather than straight at the gate.
class DrivingLine {
 public:
  void refresh(glm::vec2 from) {
    std::vector<glm::vec3> best;
    float bestDistance = 0;
    for (GameObject* line : Engine::current().findAllWithTag("DrivingLine")) {
      std::vector<glm::vec3> points;
      float d = -1;
      for (size_t i = 0; i < line->childCount(); ++i) {
        points.push_back(line->child(i)->transform().position());
        float e = glm::length(ground(points.back()) - from);
        if (d < 0 || e < d) d = e;
      }
      if (points.size() >= 2 && (best.empty() || d < bestDistance)) {
        best = std::move(points);
        bestDistance = d;
      }
    }
    if (best.empty()) {
      points_.clear();
      return;
    }
    if (points_.empty() || distanceTo(from) > kLineSwitch) {
      points_ = std::move(best);
      index_ = nearestIndex(from, 0, points_.size());
    }
  }

  bool empty() const { return points_.empty(); }

  // Moves on along the line to the point nearest `from`; returns the point
  // `ahead` metres further along the line from there.
  glm::vec2 aim(glm::vec2 from, float ahead) {
    size_t lo = index_ > 3 ? index_ - 3 : 0;
    index_ = nearestIndex(from, lo, std::min(points_.size(), index_ + 12));
    // From where the car stands across the line: on the piece after the
    // nearest point, or the one before it when the car has not reached it.
    size_t i = index_;
    if (i + 1 < points_.size()) {
      glm::vec2 a = ground(points_[i]), b = ground(points_[i + 1]);
      if (glm::dot(from - a, b - a) < 0 && i > 0) --i;
    }
    glm::vec2 a = ground(points_[i]);
    glm::vec2 at = a;
    if (i + 1 < points_.size()) {
      glm::vec2 b = ground(points_[i + 1]);
      float l2 = glm::dot(b - a, b - a);
      float t = l2 > 1e-4f ? std::clamp(glm::dot(from - a, b - a) / l2, 0.0f, 1.0f) : 0.0f;
      at = a + (b - a) * t;
    }
    while (i + 1 < points_.size()) {
      glm::vec2 next = ground(points_[i + 1]);
      float step = glm::length(next - at);
      if (step >= ahead) return at + (next - at) * (ahead / std::max(step, 0.01f));
      ahead -= step;
      at = next;
      ++i;
    }
    glm::vec2 last = ground(points_[points_.size() - 2]), end = ground(points_.back());
    glm::vec2 d = glm::length(end - last) > 0.01f ? glm::normalize(end - last) : glm::vec2(0, 1);
    return end + d * ahead;  // past the line's end the road runs on straight
  }

  // The highest speed from which the bends within `reach` metres can still be
  // made braking at `brake`, keeping `grip` sideways.
  float speedLimit(float reach, float grip, float brake, float cruise) const {
    float wanted = cruise;
    float along = 0;
    for (size_t i = index_ + 1; i + 1 < points_.size() && along < reach; ++i) {
      glm::vec2 a = ground(points_[i - 1]), b = ground(points_[i]), c = ground(points_[i + 1]);
      float ab = glm::length(b - a), bc = glm::length(c - b);
      along += ab;
      if (ab < 0.01f || bc < 0.01f) continue;
      float turn = std::abs(glm::radians(wrapDegrees(headingOf(c - b) - headingOf(b - a))));
      if (turn < 1e-3f) continue;
      float radius = 0.5f * (ab + bc) / turn;
      float v = std::sqrt(grip * radius);
      wanted = std::min(wanted, std::sqrt(v * v + 2.0f * brake * std::max(0.0f, along - 4.0f)));
    }
    return wanted;
  }

 private:
  float distanceTo(glm::vec2 from) const {
    float d = -1;
    for (const glm::vec3& p : points_) {
      float e = glm::length(ground(p) - from);
      if (d < 0 || e < d) d = e;
    }
    return d;
  }
  size_t nearestIndex(glm::vec2 from, size_t lo, size_t hi) const {
    size_t best = lo;
    for (size_t i = lo; i < hi; ++i) {
      if (glm::length(ground(points_[i]) - from) < glm::length(ground(points_[best]) - from)) best = i;
    }
    return best;
  }

  std::vector<glm::vec3> points_;
  size_t index_ = 0;
};

// Where the route goes after `target`, from the level record: the next
// checkpoint or the end point. Nothing when the target is not on the route.
std::optional<glm::vec2> afterTarget(const GameObject& target) {
  HudCameraScript* hud = HudCameraScript::instance;
  if (!hud || hud->levelpref < 1 || static_cast<size_t>(hud->levelpref) > hud->levels.size()) return std::nullopt;
  const LevelInfo& level = hud->levels[static_cast<size_t>(hud->levelpref - 1)];
  for (size_t i = 0; i < level.checkPoints.size(); ++i) {
    if (level.checkPoints[i].get() != &target) continue;
    const GameObject* next = i + 1 < level.checkPoints.size() ? level.checkPoints[i + 1].get() : level.EndPoint.get();
    if (next) return ground(next->transform().position());
    return std::nullopt;
  }
  return std::nullopt;
}

// Its speed on open road in this car: most of the car's top speed (where the
// engine's pull meets the air's drag), within kCruise..kFastestCruise.
float cruiseFor(const VehicleController& car) {
  if (car.dragCoefficient <= 0.0f || car.maxEngineForce <= 0.0f) return kCruise;
  const float top = std::sqrt(car.maxEngineForce / car.dragCoefficient);
  return std::clamp(kCruiseShareOfTop * top, kCruise, kFastestCruise);
}

// Deceleration the car's brakes give at full pedal (m/s^2), from its settings;
// 0 when it does not say.
float fullBrake(const VehicleController& car) {
  const auto* body = car.gameObject().getComponent<Rigidbody>();
  if (!body || body->mass <= 0.0f || car.maxBrakeForce <= 0.0f) return 0.0f;
  return car.maxBrakeForce / body->mass;
}

// The point to steer for: `ahead` metres on from where the car is along the
// road from `from` to `gate`, and on round the bend towards `onward` once that
// runs past the gate (a car that has already passed the gate's line and not
// gone through it is sent back to it).
glm::vec2 pursuitPoint(glm::vec2 position, glm::vec2 from, glm::vec2 gate, std::optional<glm::vec2> onward,
                       float ahead) {
  const glm::vec2 leg = gate - from;
  const float length = glm::length(leg);
  if (length < 1.0f) return gate;
  const glm::vec2 along = leg / length;
  const float at = glm::dot(position - from, along);
  if (at > length + kMissedGate) return gate;
  const float reach = std::max(at, 0.0f) + ahead;
  if (reach <= length) return from + along * reach;
  if (onward && glm::length(*onward - gate) > 1.0f) return gate + glm::normalize(*onward - gate) * (reach - length);
  return gate;
}

class Autopilot {
 public:
  struct Controls {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
  };

  explicit Autopilot(float pace) : cruise_(kCruise * pace), pace_(pace) {}

  Controls drive(VehicleController& car, double now) {
    Controls c;
    const Transform& t = car.gameObject().transform();
    glm::vec2 position = ground(t.position());
    glm::vec3 f3 = t.forward();
    glm::vec2 facing = glm::length(glm::vec2(f3.x, f3.z)) > 1e-4f ? glm::normalize(glm::vec2(f3.x, f3.z))
                                                                   : glm::vec2(0, 1);
    float speed = car.signedSpeedKmh() / 3.6f;

    GameObject* target = nearestActive("CheckPoint", position);
    if (!target) target = nearestActive("Finish", position);
    if (!target) {
      c.brake = 1;
      return c;
    }
    if (!cruiseSet_) {
      // The jump courses' table-tops are built for the standard cruise: any
      // faster and a car lands nose first. A slower driver than the autopilot
      // at its own pace keeps to a share of the standard cruise, whatever the car.
      const bool jumpCourse = store().getInt("modeSelect") == 3;
      cruise_ = pace_ * (jumpCourse || pace_ < 1.0f ? kCruise : cruiseFor(car));
      cruiseSet_ = true;
    }
    // The road runs from the gate it came through last (or where it set off)
    // to the target: it follows that line rather than cutting across the
    // field, so it comes out of a bend back onto the road.
    if (!from_) from_ = position;
    if (target->path() != targetName_) {
      if (!targetName_.empty()) from_ = lastAim_;
      targetName_ = target->path();
    }
    glm::vec2 aim = ground(target->transform().position());
    lastAim_ = aim;
    const std::optional<glm::vec2> next = afterTarget(*target);
    glm::vec2 toTarget = aim - position;
    float distance = glm::length(toTarget);
    if (framesToRefresh_ <= 0) line_.refresh(position);
    glm::vec2 toPoint;
    if (!line_.empty()) {
      // Along the road: a point a little ahead on the line.
      const float ahead = std::clamp(std::abs(speed) * 0.7f, 9.0f, 24.0f);
      toPoint = line_.aim(position, ahead) - position;
    } else {
      const float ahead = std::clamp(std::abs(speed) * kLookAheadSeconds, kLookAheadShortest, kLookAheadLongest);
      toPoint = pursuitPoint(position, *from_, aim, next, ahead) - position;
    }
    float error = glm::length(toPoint) > 0.01f ? wrapDegrees(headingOf(toPoint) - headingOf(facing)) : 0.0f;

    // Plan the speed: brake in time for the bend after the target, and go
    // gently while the nose points away from it.
    const float carBrake = fullBrake(car);
    const float planBrake = carBrake > 0.0f ? kBrakeShare * carBrake : kBrakeComfort;
    float wanted = cruise_;
    if (!line_.empty()) {
      float reach = speed * speed / (2.0f * kBrakeComfort) + 40.0f;
      wanted = std::min(wanted, line_.speedLimit(reach, kLineGrip * pace_ * pace_, kBrakeComfort, cruise_));
    } else if (next) {
      glm::vec2 onward = *next - aim;
      if (glm::length(onward) > 0.01f && distance > 0.01f) {
        float bend = wrapDegrees(headingOf(onward) - headingOf(toTarget));
        float v = std::min(cornerSpeed(bend, kCruise) * pace_, cruise_);
        wanted = std::min(wanted, std::sqrt(v * v + 2.0f * planBrake * std::max(0.0f, distance - 6.0f)));
      }
    }
    // On the way down to a bend's speed: it brakes as hard as it planned to.
    const bool onCurve = wanted < cruise_;
    float off = std::abs(error);
    if (off > 20.0f) wanted = std::min(wanted, std::max(7.0f, cruise_ - (off - 20.0f) * 0.45f));
    // At full lock it gains no speed until the nose comes round, or it runs wide.
    if (off >= kSteerFullDegrees) wanted = std::min(wanted, std::max(kSlowest, speed));
    // Traffic never yields: wait for a car that will cross or stand in the way.
    if (framesToRefresh_-- <= 0) {
      traffic_.refresh(Engine::current());
      framesToRefresh_ = kTrafficRefreshFrames;
    }
    wanted = std::min(wanted, traffic_.speedLimit(position, facing, speed, kBrakeComfort));

    if (backingOutUntil_ > now) {
      c.throttle = -1;
      c.steer = error > 0 ? 1.0f : -1.0f;  // reversing turns the nose the other way
      return c;
    }
    // A car that has stopped against something backs out for a moment.
    if (std::abs(speed) < kStuckSpeed && lastThrottle_ > 0.5f) {
      if (stuckSince_ < 0) stuckSince_ = now;
      if (now - stuckSince_ > kStuckSeconds) {
        backingOutUntil_ = now + kBackOutSeconds;
        stuckSince_ = -1;
      }
    } else {
      stuckSince_ = -1;
    }

    // Positive error: the target lies towards +x of the nose, the driver's left.
    c.steer = std::clamp(-error / kSteerFullDegrees, -1.0f, 1.0f);
    if (speed < wanted - 0.5f) {
      c.throttle = std::clamp((wanted - speed) / 2.0f, 0.3f, 1.0f);
    } else if (speed > wanted + 1.0f) {
      // As hard as the plan brakes, and harder the further over it is.
      const float planned = carBrake > 0.0f && onCurve ? kBrakeShare : 0.0f;
      c.brake = std::clamp(planned + (speed - wanted) / 4.0f, 0.0f, 1.0f);
    } else {
      c.throttle = 0.25f;
    }
    lastThrottle_ = c.throttle;
    return c;
  }

  const std::string& targetName() const { return targetName_; }

 private:
  float cruise_;
  bool cruiseSet_ = false;  // cruise_ fitted to the car it drives
  float pace_;
  double stuckSince_ = -1;
  double backingOutUntil_ = -1;
  float lastThrottle_ = 0;
  std::string targetName_;
  std::optional<glm::vec2> from_;  // where the road to the target starts
  glm::vec2 lastAim_{0.0f};
  TrafficWatch traffic_;
  DrivingLine line_;
  int framesToRefresh_ = 0;
};

void setAxes(Input& input, const Autopilot::Controls& c) {
  input.setVirtualAxis("throttle", c.throttle);
  input.setVirtualAxis("steer", c.steer);
  input.setVirtualAxis("brake", c.brake);
}

void releaseAxes(Input& input) {
  input.clearVirtualAxis("throttle");
  input.clearVirtualAxis("steer");
  input.clearVirtualAxis("brake");
}

void trace(int frame, VehicleController& car, const Autopilot& pilot, const Input& input) {
  glm::vec3 p = car.gameObject().transform().position();
  const Rigidbody* body = car.gameObject().getComponent<Rigidbody>();
  const glm::vec3 f = car.gameObject().transform().forward();
  const glm::vec3 u = car.gameObject().transform().rotation() * glm::vec3(0, 1, 0);
  std::fprintf(stderr, "t=%.2f pos=(%.1f, %.2f, %.1f) heading %.0f up %.2f %.1f km/h wheels down %d%s target %s"
               " clock %.2f throttle %.2f steer %.2f brake %.2f\n",
               frame / 60.0, p.x, p.y, p.z, headingOf(glm::vec2(f.x, f.z)), u.y, car.signedSpeedKmh(),
               car.groundedWheels(),
               body && body->isKinematic() ? " frozen" : "", pilot.targetName().c_str(),
               HudCameraScript::instance ? HudCameraScript::instance->mytime : 0.0f, input.virtualAxis("throttle"),
               input.virtualAxis("steer"), input.virtualAxis("brake"));
}

bool controlsShown() {
  HudCameraScript* hud = HudCameraScript::instance;
  if (!hud) return true;
  GameObject* controls = hud->controls.get();
  return controls && controls->activeInHierarchy();
}

bool runEnded(Engine& engine) {
  Scene* scene = engine.activeScene();
  return scene && scene->name() == scenes::kGameOver;
}

// What a run showed: the level's whole time, whether the car lay on its roof
// and how often it knocked into something that dents it.
struct RunRecord {
  std::string level;
  int vehicle = 0;
  double wholeSeconds = 0;
  bool onRoof = false;
  std::string roofAt;
  std::vector<std::string> knocked;  // what the car ran into, in order

  // Listens for the car running into anything it may not drive on, for the
  // table; returns the listener's id (0 without physics).
  uint64_t listen() {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!physics) return 0;
    return physics->addContactListener([this](GameObject& a, GameObject& b, bool trigger) {
      if (trigger) return;
      const bool aCar = a.getComponent<VehicleController>() != nullptr;
      GameObject& other = aCar ? b : a;
      if (!aCar && !b.getComponent<VehicleController>()) return;
      if (other.tag() != "Concrete") knocked.push_back(other.name());
    });
  }

  void watch(VehicleController& car) {
    HudCameraScript* hud = HudCameraScript::instance;
    if (level.empty() && hud && hud->levelpref >= 1 && static_cast<size_t>(hud->levelpref) <= hud->levels.size()) {
      const LevelInfo& info = hud->levels[static_cast<size_t>(hud->levelpref - 1)];
      // A jump course has no checkpoints to pass: its record's belong to the career route.
      const bool jump = store().getInt("modeSelect") == 3;
      wholeSeconds = info.levelTime + (jump ? 0.0 : 30.0 * static_cast<double>(info.checkPoints.size()));
      level = (jump ? "jump " : "career ") + std::to_string(hud->levelpref);
      vehicle = store().getInt("Vehicle");
    }
    const glm::vec3 up = car.gameObject().transform().rotation() * glm::vec3(0, 1, 0);
    if (up.y < 0.0f && !onRoof) {
      onRoof = true;
      glm::vec3 p = car.gameObject().transform().position();
      std::ostringstream at;
      at << "(" << p.x << ", " << p.y << ", " << p.z << ")";
      roofAt = at.str();
    }
  }

  StepResult finish(Engine&, std::optional<double> spare) const {
    const int left = store().getInt("Time");
    const bool complete = store().getString("GameOver") == "LevelComplete";
    if (std::getenv("RW_AUTODRIVE_TABLE")) {
      std::string into;
      for (const std::string& name : knocked) into += (into.empty() ? ", ran into " : " ") + name;
      std::printf("autodrive: vehicle %d %s: %s, %d s left of %.0f (%.0f%%)%s%s\n", vehicle, level.c_str(),
                  complete ? "complete" : store().getString("GameOver").c_str(), left, wholeSeconds,
                  wholeSeconds > 0 ? 100.0 * left / wholeSeconds : 0.0, onRoof ? ", on its roof" : "", into.c_str());
    }
    if (!spare) return StepResult::pass();
    if (onRoof) return StepResult::fail("the car lay on its roof at " + roofAt);
    if (complete && left < *spare * wholeSeconds) {
      std::ostringstream why;
      why << "only " << left << " s were left of the level's " << wholeSeconds << " s; wanted "
          << *spare * wholeSeconds;
      return StepResult::fail(why.str());
    }
    return StepResult::pass();
  }
};

}  // namespace

void addAutodriveStep(Runner& runner) {
  runner.addCommand("autodrive", [](Runner& r, const std::vector<Token>& a) {
    double seconds = kDefaultSeconds;
    double pace = 1.0;
    std::optional<double> spare;
    for (size_t i = 0; i < a.size(); i += 2) {
      const char* usage = "usage: autodrive [within SECONDS] [pace FRACTION] [spare FRACTION]";
      if (i + 1 >= a.size() || a[i].quoted) return StepResult::fail(usage);
      std::string error;
      if (a[i].text == "within") {
        auto value = number(a[i + 1], kSeconds, &error);
        if (!value) return StepResult::fail(error);
        seconds = *value;
      } else if (a[i].text == "pace") {
        auto value = number(a[i + 1]);
        if (!value || *value <= 0 || *value > 2) return StepResult::fail(usage);
        pace = *value;
      } else if (a[i].text == "spare") {
        auto value = number(a[i + 1]);
        if (!value || *value < 0 || *value >= 1) return StepResult::fail(usage);
        spare = *value;
      } else {
        return StepResult::fail(usage);
      }
    }
    Engine& engine = r.host().engine();
    Input& input = engine.input();
    Autopilot pilot(static_cast<float>(pace));
    int traceEvery = 0;
    if (const char* trace = std::getenv("RW_AUTODRIVE_TRACE")) {
      traceEvery = std::atoi(trace);
      if (traceEvery <= 0) traceEvery = 60;
    }
    int frames = Runner::framesFor(seconds);
    std::string lastTarget;
    RunRecord record;
    const uint64_t listener = std::getenv("RW_AUTODRIVE_TABLE") ? record.listen() : 0;
    const auto stopListening = [listener] {
      if (PhysicsSystem* physics = PhysicsSystem::current(); physics && listener) physics->removeContactListener(listener);
    };
    for (int i = 0; i <= frames; ++i) {
      if (runEnded(engine)) {
        releaseAxes(input);
        stopListening();
        return record.finish(r.host().engine(), spare);
      }
      if (i == frames) break;
      VehicleController* car = VehicleSceneManager::activePlayerVehicle();
      if (car) record.watch(*car);
      if (car && controlsShown()) {
        setAxes(input, pilot.drive(*car, engine.clock().realtimeSinceStartup()));
      } else {
        releaseAxes(input);
      }
      if (traceEvery > 0 && car && i % traceEvery == 0) trace(i, *car, pilot, input);
      if (!r.frame()) break;
    }
    releaseAxes(input);
    stopListening();
    std::ostringstream why;
    why << "the run did not end within " << seconds << " s";
    if (VehicleController* car = VehicleSceneManager::activePlayerVehicle()) {
      glm::vec3 p = car->gameObject().transform().position();
      why << "; the car is at (" << p.x << ", " << p.y << ", " << p.z << ")";
      if (!pilot.targetName().empty()) why << " heading for " << pilot.targetName();
    }
    if (HudCameraScript* hud = HudCameraScript::instance) why << " with " << hud->mytime << " s on the clock";
    if (Scene* scene = engine.activeScene()) why << " in scene \"" << scene->name() << "\"";
    return StepResult::fail(why.str());
  });
}

}  // namespace rw::scenario
