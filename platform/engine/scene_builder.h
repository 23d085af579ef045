#pragma once
// Building a scene's objects from its prepared description (scene_files.h):
// creating them, writing their settings through the reflection, resolving
// their references, and reporting what the content leaves wrong.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_files.h"

namespace rw {

class Engine;
class GameObject;
class Scene;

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
  void buildComponents(const nlohmann::json& components, GameObject& object, const std::string& where,
                       std::vector<PendingRef>& refs, std::vector<std::string>& errors);
  GameObject* resolvePath(const std::string& path, GameObject* from) const;

  Engine& engine_;
  const PreparedScene& prepared_;
  Scene& scene_;
  std::string fileLabel_;  // "[gameplay.json]"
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
