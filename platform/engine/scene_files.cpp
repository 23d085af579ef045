#include "platform/engine/scene_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rw {

using nlohmann::json;

namespace {

constexpr int kMaxPrefabDepth = 8;

bool readFile(const std::filesystem::path& file, json& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "[" + file.filename().string() + "]: cannot be opened";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = json::parse(text.str());
  } catch (const json::parse_error& e) {
    *error = "[" + file.filename().string() + "]: not valid JSON: " + e.what();
    return false;
  }
  return true;
}

std::string typeOf(const json& component) {
  return component.is_object() && component.contains("type") && component["type"].is_string()
             ? component["type"].get<std::string>()
             : std::string();
}

}  // namespace

std::string describeJson(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

std::string objectNameFor(const json& object) {
  if (!object.is_object() || !object.contains("name")) return "Object";
  const json& name = object["name"];
  if (name.is_string()) return name.get<std::string>();
  std::string text = name.dump();
  return text.size() > 24 ? text.substr(0, 24) + "..." : text;
}

SceneLibrary::SceneLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::vector<std::string> SceneLibrary::scan() {
  std::vector<std::string> problems;
  files_.clear();
  scanFolder(contentDir_, files_, problems);
  // An overlay's scenes stand in for the game's scenes of the same name.
  for (const auto& overlay : overlays_) {
    std::map<std::string, std::filesystem::path> own;
    scanFolder(overlay, own, problems);
    for (auto& [name, file] : own) files_[name] = file;
  }
  scanned_ = true;
  return problems;
}

void SceneLibrary::scanFolder(const std::filesystem::path& root, std::map<std::string, std::filesystem::path>& files,
                              std::vector<std::string>& problems) const {
  std::error_code ec;
  std::filesystem::path dir = root / "scenes";
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".json") found.push_back(entry.path());
  }
  if (ec) problems.push_back("scene: the folder " + dir.string() + " cannot be read: " + ec.message());
  std::sort(found.begin(), found.end());
  for (const auto& file : found) {
    json doc;
    std::string error;
    if (!readFile(file, doc, &error)) {
      problems.push_back("scene: " + error);
      continue;
    }
    if (!doc.is_object() || !doc.contains("scene") || !doc["scene"].is_string()) {
      problems.push_back("scene: [" + file.filename().string() + "]: needs a \"scene\" name");
      continue;
    }
    std::string name = doc["scene"].get<std::string>();
    if (files.contains(name)) {
      problems.push_back("scene: [" + file.filename().string() + "]: the name \"" + name + "\" is also used by " +
                         files[name].filename().string());
      continue;
    }
    files[name] = file;
  }
}

std::filesystem::path SceneLibrary::prefabFile(const std::string& name) const {
  std::string file = name + ".json";
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
    std::error_code ec;
    if (std::filesystem::exists(*it / "prefabs" / file, ec)) return *it / "prefabs" / file;
  }
  return contentDir_ / "prefabs" / file;
}

std::vector<std::string> SceneLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, file] : files_) out.push_back(name);
  return out;
}

std::unique_ptr<PreparedScene> SceneLibrary::prepare(const std::string& name, std::string* error) const {
  auto it = files_.find(name);
  if (it == files_.end()) {
    *error = "scene: no scene named \"" + name + "\" in " + (contentDir_ / "scenes").string();
    return nullptr;
  }
  json doc;
  if (!readFile(it->second, doc, error)) {
    *error = "scene: " + *error;
    return nullptr;
  }
  auto prepared = std::make_unique<PreparedScene>();
  prepared->name = name;
  prepared->file = it->second;
  const json& objects = doc.contains("objects") ? doc["objects"] : json::array();
  if (!objects.is_array()) {
    *error = "scene: [" + it->second.filename().string() + "]: \"objects\" must be an array";
    return nullptr;
  }
  prepared->objects = objects;
  std::string where = "[" + it->second.filename().string() + "]";
  for (auto& object : prepared->objects) {
    if (!expand(object, where, 0, error)) {
      *error = "scene: " + *error;
      return nullptr;
    }
  }
  return prepared;
}

// Replaces {"prefab": "x", ...} by the prefab's object with the instance's keys on top.
bool SceneLibrary::expand(json& object, const std::string& where, int depth, std::string* error) const {
  if (!object.is_object()) {
    *error = where + ": an object must be a JSON object, found " + describeJson(object);
    return false;
  }
  std::string here = where + " /" + objectNameFor(object);
  if (object.contains("prefab")) {
    if (!object["prefab"].is_string()) {
      *error = here + ": \"prefab\" must be a name";
      return false;
    }
    if (depth >= kMaxPrefabDepth) {
      *error = here + ": prefabs nest too deep (a prefab that contains itself?)";
      return false;
    }
    std::string prefabName = object["prefab"].get<std::string>();
    json prefab;
    std::string readError;
    if (!readFile(prefabFile(prefabName), prefab, &readError)) {
      *error = here + ": prefab \"" + prefabName + "\" " + readError;
      return false;
    }
    if (!expand(prefab, "[prefabs/" + prefabName + ".json]", depth + 1, error)) return false;
    for (const auto& [key, value] : object.items()) {
      if (key == "prefab" || key == "components" || key == "children") continue;
      prefab[key] = value;
    }
    if (object.contains("components")) {
      if (!object["components"].is_array()) {
        *error = here + ": \"components\" must be an array";
        return false;
      }
      json& target = prefab["components"];
      if (target.is_null()) target = json::array();
      if (!target.is_array()) {
        *error = "[prefabs/" + prefabName + ".json] /" + objectNameFor(prefab) + ": \"components\" must be an array";
        return false;
      }
      // An instance's component of a type the prefab has sets that one's settings;
      // anything malformed is passed on for the builder to report.
      for (const auto& component : object["components"]) {
        std::string type = typeOf(component);
        bool merged = false;
        for (auto& existing : target) {
          if (!type.empty() && typeOf(existing) == type) {
            for (const auto& [key, value] : component.items()) existing[key] = value;
            merged = true;
            break;
          }
        }
        if (!merged) target.push_back(component);
      }
    }
    if (object.contains("children")) {
      if (!object["children"].is_array()) {
        *error = here + ": \"children\" must be an array";
        return false;
      }
      json& children = prefab["children"];
      if (children.is_null()) children = json::array();
      if (!children.is_array()) {
        *error = "[prefabs/" + prefabName + ".json] /" + objectNameFor(prefab) + ": \"children\" must be an array";
        return false;
      }
      for (const auto& child : object["children"]) children.push_back(child);
    }
    object = std::move(prefab);
  }
  if (object.contains("children")) {
    if (!object["children"].is_array()) {
      *error = here + ": \"children\" must be an array";
      return false;
    }
    for (auto& child : object["children"]) {
      if (!expand(child, where, depth, error)) return false;
    }
  }
  return true;
}

}  // namespace rw
