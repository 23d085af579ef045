#pragma once
// Scenes are JSON files under content/scenes/, found by the name they declare.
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

class Engine;
class GameObject;
class Scene;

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

// Builds a prepared scene's objects into `scene`: creates them, writes their
// settings and resolves their references. Errors name the file, the object
// path and the setting.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, const PreparedScene& prepared, Scene& scene);
  bool build(std::vector<std::string>& errors);

 private:
  struct PendingRef;
  GameObject* buildObject(const nlohmann::json& description, GameObject* parent, const std::string& parentPath,
                          std::vector<PendingRef>& refs, std::vector<std::string>& errors);
  GameObject* resolvePath(const std::string& path, GameObject* from) const;

  Engine& engine_;
  const PreparedScene& prepared_;
  Scene& scene_;
};

// Writes a JSON value into a reflected field; object references are handed
// to `deferRef` because they resolve only once the whole scene exists.
struct TypeDesc;
struct FieldWriteContext {
  std::string where;  // "[file] /Object: Type.field"
  std::function<void(void* address, const TypeDesc& type, const std::string& path, const std::string& where)> deferRef;
};
bool writeField(void* address, const TypeDesc& type, const nlohmann::json& value, const FieldWriteContext& ctx,
                std::vector<std::string>& errors);

}  // namespace rw
