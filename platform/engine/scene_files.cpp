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

// What a scan needs of a scene file: its top-level "scene" value. The whole
// file is still checked as JSON, but nothing of it is kept.
class SceneNameReader : public nlohmann::json_sax<json> {
 public:
  enum class Name { Missing, NotAString, Found };
  Name name = Name::Missing;
  std::string value;
  bool topIsObject = false;
  std::string error;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool string(string_t& text) override {
    if (atSceneKey()) {
      name = Name::Found;
      value = text;
    }
    afterValue();
    return true;
  }
  bool binary(binary_t&) override { return scalar(); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) topIsObject = true;
    if (atSceneKey()) name = Name::NotAString;
    ++depth_;
    return true;
  }
  bool key(string_t& text) override {
    key_ = depth_ == 1 && text == "scene";
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    if (atSceneKey()) name = Name::NotAString;
    ++depth_;
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    return false;
  }

 private:
  bool atSceneKey() const { return depth_ == 1 && key_; }
  bool scalar() {
    if (atSceneKey()) name = Name::NotAString;
    afterValue();
    return true;
  }
  void afterValue() {
    if (depth_ == 1) key_ = false;
  }
  bool close() {
    --depth_;
    afterValue();
    return true;
  }
  int depth_ = 0;
  bool key_ = false;
};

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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      problems.push_back("scene: [" + file.filename().string() + "]: cannot be opened");
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    SceneNameReader reader;
    const std::string contents = text.str();
    if (!json::sax_parse(contents, &reader)) {
      problems.push_back("scene: [" + file.filename().string() + "]: not valid JSON: " + reader.error);
      continue;
    }
    if (!reader.topIsObject || reader.name != SceneNameReader::Name::Found) {
      problems.push_back("scene: [" + file.filename().string() + "]: needs a \"scene\" name");
      continue;
    }
    std::string name = reader.value;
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
  json objects = doc.contains("objects") ? std::move(doc["objects"]) : json::array();
  if (!objects.is_array()) {
    *error = "scene: [" + it->second.filename().string() + "]: \"objects\" must be an array";
    return nullptr;
  }
  prepared->objects = std::move(objects);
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
