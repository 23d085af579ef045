#pragma once
// A test track for the play scene's cars: the six cars of the generated
// "GamePlay" (with their tuning, body collider and the shell it is the hull
// of, wheels and recovery, nothing else) on a flat asphalt field, with the
// game's jumps (table-tops, gap jumps, kickers) laid on it where the jump
// courses have them. Loaded as the scene "VehicleTrack" from
// a folder laid over the content.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/upright_recovery.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/scene/mesh_filter.h"
#include "tests/game/play_fixture.h"

namespace rw::testing {

// One jump of the game: where its ramp up starts and which way it runs.
struct Ramp {
  std::string name;  // e.g. "Course6/JumpA"
  glm::vec3 foot{0.0f};
  float headingDegrees = 0.0f;
  float height = 0.0f;
  std::string group;  // the object holding this jump's pieces, e.g. "/Ramps/Course6JumpA"
};

class VehicleTrack : public PlayEngine {
 protected:
  static constexpr int kVehicles = 6;

  void SetUp() override {
    std::ifstream in(std::filesystem::path(RIDGEWAY_CONTENT_DIR) / "scenes" / "gameplay.json");
    ASSERT_TRUE(in) << "no gameplay.json";
    const nlohmann::json gameplay = nlohmann::json::parse(in);
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Ground"},
                       {"scale", {8000, 1, 8000}},
                       {"components", {{{"type", "MeshCollider"}, {"mesh", "plane"}},
                                       {{"type", "GroundSurface"}, {"surface", "asphalt"}}}}});
    nlohmann::json cars = {{"name", "Cars"}, {"children", nlohmann::json::array()}};
    for (const auto& root : gameplay["objects"]) {
      if (root["name"] == "Cars") {
        for (nlohmann::json car : root["children"]) cars["children"].push_back(stripped(car));
      }
      if (root["name"] == "JumpLevels") collectRamps(root, objects);
    }
    objects.push_back(cars);
    const nlohmann::json scene = {{"scene", "VehicleTrack"}, {"objects", objects}};
    overlay_ = std::filesystem::temp_directory_path() / ("rw_vehicle_track_" + std::to_string(::getpid()));
    std::filesystem::create_directories(overlay_ / "scenes");
    std::ofstream(overlay_ / "scenes" / "vehicle_track.json") << scene.dump();
    engine().scenes().addOverlay(overlay_);
    engine().scenes().scan();
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("VehicleTrack", &error)) << error;
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(overlay_, ignored);
  }

  GameObject& car(int vehicle) { return *find("/Cars/Car" + std::to_string(vehicle)); }
  VehicleController& controller(int vehicle) { return *car(vehicle).getComponent<VehicleController>(); }

  // Only car `vehicle` out on the track, standing at `position` facing `headingDegrees`, moving
  // forwards at `speedKmh`, every input released.
  void place(int vehicle, glm::vec3 position, float headingDegrees, float speedKmh) {
    for (int v = 1; v <= kVehicles; ++v) car(v).setActive(v == vehicle);
    GameObject& c = car(vehicle);
    const glm::quat rotation = glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0));
    c.transform().setPosition(position);
    c.transform().setRotation(rotation);
    frames(1);
    c.transform().setPosition(position);
    c.transform().setRotation(rotation);
    auto* body = c.getComponent<Rigidbody>();
    body->setVelocity(rotation * glm::vec3(0, 0, speedKmh / 3.6f));
    body->setAngularVelocity(glm::vec3(0.0f));
    drive(0, 0, 0);
  }

  void drive(float throttle, float steer, float brake) {
    Input& input = engine().input();
    input.setVirtualAxis("throttle", throttle);
    input.setVirtualAxis("steer", steer);
    input.setVirtualAxis("brake", brake);
  }

  // Throttle that holds `speedKmh`, or flat out when the speed is the car's top speed or more.
  float throttleFor(int vehicle, float speedKmh) {
    const float now = controller(vehicle).signedSpeedKmh();
    return std::clamp((speedKmh - now) * 0.25f + 0.3f, 0.0f, 1.0f);
  }

  // Only `ramp`'s jump laid out on the track: a course's jumps follow each other closer than a car
  // at full throttle travels in a test run.
  void showOnly(const Ramp& ramp) {
    for (const Ramp& other : ramps_) find(other.group)->setActive(other.group == ramp.group);
  }

  // The highest point of the car's shell above its origin: the roof it lies on upside down.
  float roofHeight(int vehicle) {
    float top = -1e9f;
    GameObject& c = car(vehicle);
    for (size_t i = 0; i < c.childCount(); ++i) {
      const GameObject& panel = *c.child(i);
      const auto* filter = panel.getComponent<MeshFilter>();
      if (!filter) continue;
      for (const glm::vec3& v : filter->vertices())
        top = std::max(top, (panel.transform().localPosition() + panel.transform().localRotation() * v).y);
    }
    return top;
  }

  glm::vec3 up(int vehicle) { return car(vehicle).transform().rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 position(int vehicle) { return car(vehicle).transform().position(); }

  std::vector<Ramp> ramps_;

 private:
  static nlohmann::json stripped(nlohmann::json car) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& c : car["components"]) {
      const std::string type = c["type"];
      if (type == "Rigidbody" || type == "MeshCollider" || type == "VehicleController" || type == "UprightRecovery")
        kept.push_back(c);
    }
    car["components"] = kept;
    // The wheels, and the shell parts the body's collider is the hull of.
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : car["children"]) {
      bool panel = false;
      for (const auto& c : child.value("components", nlohmann::json::array())) panel |= c["type"] == "MeshFilter";
      if (panel || child["name"].get<std::string>().rfind("Wheel", 0) == 0) children.push_back(child);
    }
    car["children"] = children;
    car["active"] = false;
    return car;
  }

  // The jumps of the jump courses: their pieces as they are, each jump's under an object of its own
  // in /Ramps (see showOnly), and where each ramp up starts.
  void collectRamps(const nlohmann::json& jumpLevels, nlohmann::json& objects) {
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& course : jumpLevels["children"]) {
      for (const auto& o : course.value("children", nlohmann::json::array())) {
        const std::string name = o["name"];
        if (name.rfind("Jump", 0) != 0 || name.size() < 5) continue;
        // "JumpA" from "JumpAUp", "JumpATop", "JumpADrop", ...
        const std::string jump = course["name"].get<std::string>() + name.substr(0, 5);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const nlohmann::json& g) { return g["name"] == jump; });
        if (group == groups.end()) {
          groups.push_back({{"name", jump}, {"children", nlohmann::json::array()}});
          group = groups.end() - 1;
        }
        (*group)["children"].push_back(o);
        if (name.substr(5) != "Up") continue;
        Ramp ramp;
        ramp.name = course["name"].get<std::string>() + "/" + name.substr(0, 5);
        ramp.group = "/Ramps/" + jump;
        const float yaw = o["rotation"][1];
        const float length = o["scale"][2];
        const glm::vec3 middle(o["position"][0], 0.0f, o["position"][2]);
        const glm::vec3 forward(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        ramp.foot = middle - forward * (length / 2);
        ramp.headingDegrees = yaw;
        ramp.height = o["scale"][1];
        ramps_.push_back(ramp);
      }
    }
    objects.push_back({{"name", "Ramps"}, {"children", groups}});
  }

  std::filesystem::path overlay_;
};

}  // namespace rw::testing
