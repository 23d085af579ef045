// The play scene's six cars on a test track: they take every jump of
// the jump courses and land on their wheels, a car left on its roof is put
// back on its wheels after two seconds, and the six drive measurably apart,
// in the order the garage's bars show.

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

#include "tests/game/vehicle_track.h"

namespace rw::testing {
namespace {

constexpr double kStep = 1.0 / 60.0;

// --- ramps -------------------------------------------------------------------

struct RampCase {
  float speedKmh;  // 0: flat out
  float steer;
};

TEST_F(VehicleTrack, EveryVehicleTakesEveryRampAtEverySpeedAndLandsOnItsWheels) {
  ASSERT_EQ(ramps_.size(), 17u) << "the table-tops, gap jumps and kickers of the five jump courses";
  const RampCase cases[] = {{60, 0}, {100, 0}, {0, 0}, {60, 1}, {100, -1}, {0, 1}, {0, -1}};
  for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) {
    for (const Ramp& ramp : ramps_) {
      for (const RampCase& c : cases) {
        const float top = 400.0f;  // flat out: the throttle stays down
        const float wanted = c.speedKmh > 0 ? c.speedKmh : top;
        SCOPED_TRACE("vehicle " + std::to_string(vehicle) + " over " + ramp.name + " at " +
                     (c.speedKmh > 0 ? std::to_string(int(c.speedKmh)) + " km/h" : std::string("full throttle")) +
                     ", steer " + std::to_string(int(c.steer)));
        const glm::vec3 forward(std::sin(glm::radians(ramp.headingDegrees)), 0, std::cos(glm::radians(ramp.headingDegrees)));
        // Flat out starts from the car's own top speed, reached on the long run-up of a course.
        float start = c.speedKmh;
        if (c.speedKmh == 0) start = vehicle == 3 ? 185.0f : vehicle == 5 ? 170.0f : 140.0f;
        showOnly(ramp);
        place(vehicle, ramp.foot - forward * 40.0f + glm::vec3(0, 0.8f, 0), ramp.headingDegrees, start);
        float lowestUp = 1.0f;
        bool airborne = false;
        for (int i = 0; i < 6 * 60; ++i) {
          const float along = glm::dot(position(vehicle) - ramp.foot, forward);
          // Steering from just before the ramp until the car has landed.
          const float steer = along > -8.0f && along < 60.0f ? c.steer : 0.0f;
          drive(throttleFor(vehicle, wanted), steer, 0);
          engine().frame(kStep);
          lowestUp = std::min(lowestUp, up(vehicle).y);
          if (controller(vehicle).groundedWheels() == 0) airborne = true;
        }
        drive(0, 0, 1);
        seconds(1.5);
        EXPECT_TRUE(airborne) << "never left the ground";
        EXPECT_GT(lowestUp, 0.5f) << "tipped more than 60 degrees on the way";
        EXPECT_GT(up(vehicle).y, 0.95f) << "did not come to rest level";
        EXPECT_EQ(controller(vehicle).groundedWheels(), 4);
        EXPECT_EQ(car(vehicle).getComponent<UprightRecovery>()->recoveries(), 0);
      }
    }
  }
}

// --- the body's collider ----------------------------------------------------

// Every car collides as the hull of its shell from the start, so the first
// dent replaces that hull rather than adding a shape beside another one.
TEST_F(VehicleTrack, EveryBodyColliderIsTheHullOfItsShellFromTheStart) {
  for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    int meshColliders = 0;
    for (const auto& c : car(vehicle).components()) {
      EXPECT_EQ(dynamic_cast<const BoxCollider*>(c.get()), nullptr) << "a box beside the hull";
      meshColliders += dynamic_cast<const MeshCollider*>(c.get()) != nullptr;
    }
    EXPECT_EQ(meshColliders, 1);
    place(vehicle, glm::vec3(0, 0.8f, 0), 0, 0);
    seconds(1);
    const glm::vec3 at = position(vehicle);
    const auto hit = PhysicsSystem::current()->rayCast(at + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &car(vehicle));
    EXPECT_NEAR(hit->point.y - at.y, roofHeight(vehicle), 0.08f) << "meets the top of the shell";
  }
}

// --- recovery ----------------------------------------------------------------

TEST_F(VehicleTrack, CarOnItsRoofIsRightedAfterTwoSecondsNotBefore) {
  for (int vehicle : {1, 6}) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    place(vehicle, glm::vec3(0, 5, 0), 0, 0);
    // Roof down, resting on the top of its body.
    const float roof = roofHeight(vehicle);
    GameObject& c = car(vehicle);
    c.transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    c.transform().setPosition(glm::vec3(0, roof + 0.01f, 0));
    auto* recovery = c.getComponent<UprightRecovery>();
    const int before = recovery->recoveries();
    int framesLying = 0;
    while (recovery->lyingSeconds() <= 0.0f && framesLying < 120) {
      engine().frame(kStep);
      ++framesLying;
    }
    ASSERT_GT(recovery->lyingSeconds(), 0.0f) << "never came to rest on its roof";
    const float startedAt = recovery->lyingSeconds();
    seconds(1.9 - startedAt);
    EXPECT_EQ(recovery->recoveries(), before) << "righted before two seconds";
    EXPECT_LT(up(vehicle).y, -0.9f) << "still on its roof";
    seconds(0.15);
    EXPECT_EQ(recovery->recoveries(), before + 1) << "not righted by two seconds";
    seconds(2.0);
    EXPECT_GT(up(vehicle).y, 0.95f);
    EXPECT_EQ(controller(vehicle).groundedWheels(), 4);
    EXPECT_NEAR(position(vehicle).x, 0.0f, 0.5f) << "righted where it lay";
    EXPECT_NEAR(position(vehicle).z, 0.0f, 0.5f) << "righted where it lay";
  }
}

TEST_F(VehicleTrack, CarOnItsWheelsOrStillRollingIsNeverRighted) {
  place(2, glm::vec3(0, 0.8f, 0), 0, 0);
  seconds(4);
  EXPECT_EQ(car(2).getComponent<UprightRecovery>()->recoveries(), 0);
  // Laid on its side but sliding fast: it is left to come to rest first.
  car(2).transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  car(2).transform().setPosition(glm::vec3(0, 1.5f, 0));
  frames(1);
  car(2).getComponent<Rigidbody>()->setVelocity(glm::vec3(0, 0, 20));
  seconds(1.0);
  EXPECT_EQ(car(2).getComponent<UprightRecovery>()->recoveries(), 0);
}

// --- six different vehicles --------------------------------------------------

struct Figures {
  float topKmh = 0;
  float zeroTo100 = 0;
  float stop100 = 0;
  float radius100 = 0;
};


struct Limit {
  float grip = 0;         // the tyres' friction
  float slipDegrees = 0;  // between where the nose points and where the car goes, late in the turn
  float speedLost = 0;    // share of the speed gone after three seconds at full lock
  float radius = 0;       // of its path over the last second, metres
};

class VehicleFigures : public VehicleTrack {
 public:
  // Full lock at 110 km/h for three seconds, after two seconds of holding 110
  // on the straight: with the throttle that held 110 there, or flat out. The
  // slip is its average over the last second, the radius that of the path over it.
  Limit fullLockAt110(int v, bool flatOut) {
    Limit l;
    l.grip = controller(v).frictionSlip;
    place(v, glm::vec3(0, 0.8f, -3000), 0, 110);
    float held = 0;
    for (int i = 0; i < 60 * 2; ++i) {
      held = throttleFor(v, 110);
      drive(held, 0, 0);
      engine().frame(kStep);
    }
    const float throttle = flatOut ? 1.0f : held;
    const float before = controller(v).speedKmh();
    float slip = 0;
    float travelled = 0;
    glm::vec3 last(0.0f), velocityAt2s(0.0f);
    for (int i = 0; i < 60 * 3; ++i) {
      drive(throttle, 1, 0);
      engine().frame(kStep);
      const glm::vec3 velocity = car(v).getComponent<Rigidbody>()->velocity();
      if (i == 60 * 2) {
        velocityAt2s = velocity;
        last = position(v);
      }
      if (i < 60 * 2) continue;
      const glm::vec3 forward = car(v).transform().forward();
      const glm::vec2 going = glm::normalize(glm::vec2(velocity.x, velocity.z));
      const glm::vec2 facing = glm::normalize(glm::vec2(forward.x, forward.z));
      slip += glm::degrees(std::acos(std::clamp(glm::dot(going, facing), -1.0f, 1.0f))) / 60.0f;
      travelled += glm::length(position(v) - last);
      last = position(v);
    }
    const glm::vec3 velocityAfter = car(v).getComponent<Rigidbody>()->velocity();
    const float turned = std::acos(std::clamp(glm::dot(glm::normalize(velocityAt2s), glm::normalize(velocityAfter)), -1.0f, 1.0f));
    l.slipDegrees = slip;
    l.speedLost = 1.0f - controller(v).speedKmh() / before;
    l.radius = turned > 1e-3f ? travelled / turned : 1e6f;
    drive(0, 0, 0);
    return l;
  }

  Figures measureVehicle(int vehicle) {
    Figures f;
    // 0-100 from rest, then on to the top speed.
    place(vehicle, glm::vec3(0, 0.8f, -3000), 0, 0);
    seconds(1);
    drive(1, 0, 0);
    int frames = 0;
    while (controller(vehicle).signedSpeedKmh() < 100.0f && frames < 60 * 30) {
      engine().frame(kStep);
      ++frames;
    }
    f.zeroTo100 = float(frames * kStep);
    seconds(40);
    f.topKmh = controller(vehicle).signedSpeedKmh();
    // Stopping from 100.
    place(vehicle, glm::vec3(0, 0.8f, -3000), 0, 100);
    drive(0, 0, 1);
    const glm::vec3 from = position(vehicle);
    frames = 0;
    while (controller(vehicle).speedKmh() > 0.5f && frames < 60 * 20) {
      engine().frame(kStep);
      ++frames;
    }
    f.stop100 = glm::length(position(vehicle) - from);
    // Full lock at 100: the path's radius, from the speed and how fast the heading turns.
    place(vehicle, glm::vec3(0, 0.8f, -3000), 0, 100);
    for (int i = 0; i < 60 * 5; ++i) {
      drive(throttleFor(vehicle, 100), 1, 0);
      engine().frame(kStep);
    }
    const glm::vec3 a = position(vehicle);
    float travelled = 0;
    glm::vec3 last = a;
    const glm::vec3 velocityBefore = car(vehicle).getComponent<Rigidbody>()->velocity();
    for (int i = 0; i < 60; ++i) {
      drive(throttleFor(vehicle, 100), 1, 0);
      engine().frame(kStep);
      travelled += glm::length(position(vehicle) - last);
      last = position(vehicle);
    }
    const glm::vec3 velocityAfter = car(vehicle).getComponent<Rigidbody>()->velocity();
    const float turned = std::acos(std::clamp(glm::dot(glm::normalize(velocityBefore), glm::normalize(velocityAfter)), -1.0f, 1.0f));
    f.radius100 = turned > 1e-3f ? travelled / turned : 1e6f;
    drive(0, 0, 0);
    return f;
  }

  // The garage card's bar `name` ("Speed", "Acceleration", "Handling", "Brakes") of vehicle 1..6, 0..1.
  static float bar(const nlohmann::json& menu, int vehicle, const std::string& name) {
    float found = -1;
    const std::string card = "Card" + std::to_string(vehicle);
    std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& o, bool inCard) {
      inCard = inCard || o["name"] == card;
      if (inCard && o["name"] == name + "Fill") found = o["components"][0]["rect"][2].get<float>() / 230.0f;
      for (const auto& c : o.value("children", nlohmann::json::array())) walk(c, inCard);
    };
    for (const auto& o : menu["objects"]) walk(o, false);
    return found;
  }
};

TEST_F(VehicleFigures, SixVehiclesDifferAndTheGarageBarsRankThemAsTheyDrive) {
  std::array<Figures, kVehicles + 1> figures;
  for (int v = 1; v <= kVehicles; ++v) {
    figures[v] = measureVehicle(v);
    std::printf("vehicle %d: top %.1f km/h, 0-100 %.2f s, stop from 100 %.1f m, radius at full lock at 100 %.1f m\n",
                v, figures[v].topKmh, figures[v].zeroTo100, figures[v].stop100, figures[v].radius100);
  }
  std::ifstream in(std::filesystem::path(RIDGEWAY_CONTENT_DIR) / "scenes" / "main_menu.json");
  ASSERT_TRUE(in);
  const nlohmann::json menu = nlohmann::json::parse(in);
  struct Column {
    const char* bar;
    float Figures::*figure;
    bool higherIsBetter;
  };
  const Column columns[] = {{"Speed", &Figures::topKmh, true},
                            {"Acceleration", &Figures::zeroTo100, false},
                            {"Handling", &Figures::radius100, false},
                            {"Brakes", &Figures::stop100, false}};
  for (const Column& column : columns) {
    SCOPED_TRACE(column.bar);
    float lowest = 1e9f, highest = 0;
    for (int v = 1; v <= kVehicles; ++v) {
      lowest = std::min(lowest, figures[v].*column.figure);
      highest = std::max(highest, figures[v].*column.figure);
      ASSERT_GE(bar(menu, v, column.bar), 0.0f) << "vehicle " << v << " has no bar";
    }
    EXPECT_GT(highest, lowest * 1.25f) << "the best and the worst lie within a quarter of each other";
    for (int a = 1; a <= kVehicles; ++a) {
      for (int b = 1; b <= kVehicles; ++b) {
        if (a == b) continue;
        const float fa = figures[a].*column.figure, fb = figures[b].*column.figure;
        const bool aBetter = column.higherIsBetter ? fa > fb : fa < fb;
        // Figures within 2% of each other are a tie either way round.
        if (std::abs(fa - fb) < 0.02f * std::max(fa, fb)) continue;
        if (aBetter) {
          EXPECT_GT(bar(menu, a, column.bar), bar(menu, b, column.bar))
              << "vehicle " << a << " (" << fa << ") beats vehicle " << b << " (" << fb << ")";
        }
      }
    }
  }
}

// --- at the limit ---------------------------------------------------------------

// Full lock at 110 km/h with the throttle that held 110 on the straight: the
// turn eats speed the straight did not, and the more grip, the tighter the
// car goes round.
TEST_F(VehicleFigures, AtFullLockAtSpeedTheTurnCostsSpeedAndTheGrippyOnesTurnTighter) {
  std::array<Limit, kVehicles + 1> limits;
  for (int v = 1; v <= kVehicles; ++v) {
    SCOPED_TRACE("vehicle " + std::to_string(v));
    Limit& l = limits[v] = fullLockAt110(v, false);
    std::printf("vehicle %d: grip %.2f, slip %.1f degrees, %.0f%% of its speed lost, radius %.1f m\n", v, l.grip,
                l.slipDegrees, 100 * l.speedLost, l.radius);
    EXPECT_GT(l.speedLost, 0.01f) << "the turn costs no speed";
    EXPECT_GT(up(v).y, 0.9f) << "rolled over";
    EXPECT_LT(l.radius, 120.0f) << "hardly turns";
  }
  for (int a = 1; a <= kVehicles; ++a) {
    for (int b = 1; b <= kVehicles; ++b) {
      if (limits[a].grip > limits[b].grip) {
        EXPECT_LT(limits[a].radius, limits[b].radius)
            << "vehicle " << a << " grips more than vehicle " << b << " but turns wider";
      }
    }
  }
}

// Flat out at full lock at 110 km/h: a car whose rear tyres hold less than
// its front ones lets the tail go and drifts, and the slide scrubs off speed;
// one with the same grip front and rear stays planted. Neither spins or rolls.
TEST_F(VehicleFigures, FlatOutAtFullLockTheLooseTailedCarsDriftAndLoseSpeed) {
  for (int v = 1; v <= kVehicles; ++v) {
    SCOPED_TRACE("vehicle " + std::to_string(v));
    const bool drifts = controller(v).rearGrip < 1.0f;
    const Limit l = fullLockAt110(v, true);
    std::printf("vehicle %d: rear grip %.2f, flat out: slip %.1f degrees, %.0f%% of its speed lost, radius %.1f m\n",
                v, controller(v).rearGrip, l.slipDegrees, 100 * l.speedLost, l.radius);
    EXPECT_GT(up(v).y, 0.9f) << "rolled over";
    EXPECT_LT(l.slipDegrees, 30.0f) << "spun round";
    if (drifts) {
      EXPECT_GT(l.slipDegrees, 4.0f) << "the tail never lets go";
      EXPECT_GT(l.speedLost, 0.05f) << "the slide costs no speed";
    } else {
      EXPECT_LT(l.slipDegrees, 2.0f) << "a planted car slides";
    }
  }
}

}  // namespace
}  // namespace rw::testing
