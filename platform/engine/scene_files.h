#pragma once
// Reading scene files: scenes are JSON files under content/scenes/, found by
// the name they declare, with their prefabs expanded. Building the objects
// they describe is the scene builder's (scene_builder.h).
//
//   { "scene": "Splash",
//     "objects": [ { "name": "Logo", "tag": "Untagged", "active": true,
//                    "position": [0, 0, 0], "rotation": [pitch, yaw, roll], "scale": [1, 1, 1],
//                    "prefab": "vehicle",            (content/prefabs/vehicle.json, then these keys)
//                    "components": [ { "type": "SplashController", "field": value } ],
//                    "children": [ ... ] } ] }
//
// Object references are paths: "/Root/Child" from the scene root, "." for the
// component's own object, "./Child" below it and "../Sibling" beside it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rw {

struct PreparedScene {
  std::string name;
  std::filesystem::path file;
  nlohmann::json objects;  // prefabs expanded
};

class SceneLibrary {
 public:
  explicit SceneLibrary(std::filesystem::path contentDir);

  // Scans content/scenes/*.json; problems are returned, not thrown.
  std::vector<std::string> scan();
  // A folder laid over the content (tests): its scenes/ replace the game's
  // scenes of the same name, its prefabs/ come before the game's.
  void addOverlay(std::filesystem::path dir) { overlays_.push_back(std::move(dir)); }
  bool has(const std::string& name) const { return files_.contains(name); }
  std::vector<std::string> names() const;
  // Parses the scene and expands its prefabs; nullptr and a message on bad content.
  std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string* error) const;
  const std::filesystem::path& contentDir() const { return contentDir_; }

 private:
  bool expand(nlohmann::json& object, const std::string& where, int depth, std::string* error) const;
  void scanFolder(const std::filesystem::path& root, std::map<std::string, std::filesystem::path>& files,
                  std::vector<std::string>& problems) const;
  std::filesystem::path prefabFile(const std::string& name) const;

  std::filesystem::path contentDir_;
  std::vector<std::filesystem::path> overlays_;
  std::map<std::string, std::filesystem::path> files_;
  bool scanned_ = false;
};

// How messages about content name a JSON value ("a string", "an array") and an
// object (its "name", whatever the content holds there).
std::string describeJson(const nlohmann::json& value);
std::string objectNameFor(const nlohmann::json& object);

}  // namespace rw
