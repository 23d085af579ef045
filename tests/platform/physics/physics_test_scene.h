#pragma once
// Small scenes the physics tests and the benchmark share: a ground mesh, a
// jump ramp, balls and the standard car.

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/world.h"

namespace rw::physics::testing {

constexpr float kStep = 0.02f;

inline int stepsFor(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

// A flat square of triangles at height y, split into cells so no triangle is huge.
inline ShapeDesc groundMesh(float halfSize = 200.0f, int cells = 40, float y = 0.0f) {
  ShapeDesc shape;
  shape.kind = ShapeKind::Mesh;
  const float cell = 2.0f * halfSize / static_cast<float>(cells);
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      shape.meshVertices.push_back({-halfSize + column * cell, y, -halfSize + row * cell});
    }
  }
  const auto at = [cells](int row, int column) { return static_cast<uint32_t>(row * (cells + 1) + column); };
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      // Counter-clockwise seen from above, so the faces point up.
      shape.meshIndices.insert(shape.meshIndices.end(), {at(row, column), at(row + 1, column),
                                                         at(row, column + 1)});
      shape.meshIndices.insert(shape.meshIndices.end(), {at(row, column + 1), at(row + 1, column),
                                                         at(row + 1, column + 1)});
    }
  }
  return shape;
}

inline BodyDesc staticBody(ShapeDesc shape, glm::vec3 position = glm::vec3(0.0f)) {
  BodyDesc desc;
  desc.position = position;
  desc.shapes.push_back(std::move(shape));
  return desc;
}

inline ShapeDesc box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f)) {
  ShapeDesc shape;
  shape.kind = ShapeKind::Box;
  shape.halfExtents = halfExtents;
  shape.center = center;
  return shape;
}

inline ShapeDesc sphere(float radius) {
  ShapeDesc shape;
  shape.kind = ShapeKind::Sphere;
  shape.radius = radius;
  return shape;
}

inline BodyDesc ball(glm::vec3 position, float radius = 0.5f, float mass = 10.0f) {
  BodyDesc desc = staticBody(sphere(radius), position);
  desc.mass = mass;
  return desc;
}

inline BodyDesc triggerBox(glm::vec3 position, glm::vec3 halfExtents) {
  BodyDesc desc = staticBody(box(halfExtents), position);
  desc.trigger = true;
  return desc;
}

// A wedge rising along +z from ground level to `height` over `length`, with a
// sheer drop at the far end: the jump ramp.
inline ShapeDesc rampMesh(float width, float length, float height) {
  ShapeDesc shape;
  shape.kind = ShapeKind::Mesh;
  const float x = width * 0.5f;
  shape.meshVertices = {{x, 0, 0}, {-x, 0, 0}, {x, height, length}, {-x, height, length},
                        {x, 0, length}, {-x, 0, length}};
  shape.meshIndices = {0, 1, 2, 1, 3, 2,   // slope
                       2, 4, 3, 3, 4, 5,   // back face
                       0, 4, 2, 1, 3, 5};  // sides
  return shape;
}

// The standard car body: 1200 kg, a 2 x 1 x 4.2 m box lifted 0.3 m above the
// centre of mass.
inline BodyDesc carChassis(glm::vec3 position, float headingRadians = 0.0f) {
  BodyDesc desc = staticBody(box({1.0f, 0.5f, 2.1f}, {0.0f, 0.3f, 0.0f}), position);
  desc.rotation = glm::angleAxis(headingRadians, glm::vec3(0, 1, 0));
  desc.mass = 1200.0f;
  desc.friction = 0.3f;
  return desc;
}

// Height of the chassis' centre of mass when it rests on flat ground.
constexpr float kCarRideHeight = 0.6f;

inline glm::vec3 upOf(glm::quat rotation) { return rotation * glm::vec3(0, 1, 0); }
inline glm::vec3 forwardOf(glm::quat rotation) { return rotation * glm::vec3(0, 0, 1); }
inline float headingOf(glm::quat rotation) {
  const glm::vec3 forward = forwardOf(rotation);
  return std::atan2(forward.x, forward.z);
}

struct CarScene {
  World world;
  BodyId ground;
  BodyId chassis;
  VehicleId car;

  explicit CarScene(glm::vec3 start = {0.0f, kCarRideHeight + 0.05f, 0.0f}) {
    ground = world.addBody(staticBody(groundMesh()));
    chassis = world.addBody(carChassis(start));
    car = world.addVehicle(chassis, VehicleTuning{});
  }

  void drive(float seconds, float throttle, float steer = 0.0f, float brake = 0.0f) {
    world.setVehicleInput(car, throttle, steer, brake);
    for (int i = 0; i < stepsFor(seconds); ++i) world.step(kStep);
  }

  // Full throttle until the car reaches kmh (or maxSeconds pass); returns the time taken.
  float accelerateTo(float kmh, float maxSeconds = 30.0f) {
    world.setVehicleInput(car, 1.0f, 0.0f, 0.0f);
    float time = 0.0f;
    while (world.speedKmh(car) < kmh && time < maxSeconds) {
      world.step(kStep);
      time += kStep;
    }
    return time;
  }
};

}  // namespace rw::physics::testing
