/*
 * Indexes scene files by the name each declares, then loads one on request with its prefabs merged
 * in. Scanning reads each file through a small event reader that builds no document and fills a
 * map from name to path; preparing looks the name up there, parses that file in full and expands
 * its objects recursively, pulling in prefab files as it meets them. A name can therefore be
 * prepared only after a scan has found it. Overlay folders take precedence over the base content
 * for scenes and prefabs alike. Failures come back as message text, and callers further out
 * prepend where the problem was found.
 */
#include "platform/engine/scene_files.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/content_file.h"
#include "platform/engine/quick_json.h"

namespace rw {

using nlohmann::json;

namespace {

// Counts prefabs reached through prefabs: instances at depth 0 to 7 expand, and one met at depth 8
// is an error. This is what ends the recursion when a prefab leads back to itself.
constexpr int kMaxPrefabDepth = 8;

// Deeper than any scene needs, and shallow enough that copying, expanding and
// building a value never runs out of stack.
constexpr int kMaxJsonDepth = 64;

// The quick reader leaves anything near that depth to nlohmann's, which has the last word.
constexpr int kQuickJsonDepth = kMaxJsonDepth - 4;

// Thrown from the parse callback to abandon a parse midway. It is not a json exception, so the
// handlers for those don't catch it and the depth error keeps its own message.
struct TooDeep {};

// Reads and parses one file into `out`. `error` must not be null, since it is written without a
// check on failure; the message starts with the bare file name, and the caller adds its own
// context in front. `out` is assigned only on success.
bool readFile(const std::filesystem::path& file, json& out, std::string* error) {
  const std::string label = "[" + file.filename().string() + "]";
  std::string text;
  std::string readError;
  if (!readContentFile(file, kMaxTextContentBytes, text, &readError)) {
    *error = label + ": " + readError;
    return false;
  }
  {
    // The quick reader first; whatever it is unsure of nlohmann reads again.
    json quick;
    nlohmann::detail::json_sax_dom_parser<json> builder(quick);
    if (quickjson::read(text, builder, kQuickJsonDepth) == quickjson::Result::Done) {
      // Handed over only on Done, so a document the quick reader abandoned halfway is dropped with
      // this block and the full parse starts afresh from the same text.
      out = std::move(quick);
      return true;
    }
  }
  try {
    // The callback runs as the parser goes, so a too deep file is stopped while being read and not
    // after the whole tree exists. Returning true keeps the value.
    out = json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxJsonDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    *error = label + ": nests values more than " + std::to_string(kMaxJsonDepth) + " deep";
    return false;
  } catch (const json::parse_error& e) {
    *error = label + ": not valid JSON: " + e.what();
    return false;
  } catch (const json::exception& e) {
    // Such as a number no double holds (1e400).
    *error = label + ": cannot be read: " + e.what();
    return false;
  }
  return true;
}

// What a scan needs of a scene file: its top-level "scene" value. The whole
// file is still checked as JSON, but nothing of it is kept.
class SceneNameReader final : public nlohmann::json_sax<json> {
 public:
  // Missing and NotAString are kept apart while reading, but the scan turns both into the same
  // "needs a scene name" problem. If the key is repeated, the last one decides.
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
  // Copies the text when it is the value of the top-level "scene" key. Strings elsewhere, such as
  // a "scene" inside an object of the scene, fail the depth test and are passed over.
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
    return enter();
  }
  bool key(string_t& text) override {
    // Set anew at each key, so it is true only between a top-level "scene" key and the end of its
    // value. A key at depth 2 or more clears it.
    key_ = depth_ == 1 && text == "scene";
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    if (atSceneKey()) name = Name::NotAString;
    return enter();
  }
  bool end_array() override { return close(); }
  // Called by the parser when the text itself is bad. A stop requested by enter() doesn't come
  // through here, which is why enter() fills in `error` itself.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Ids below 200 are syntax errors; the rest (such as a number no double holds, 1e400) are values.
    error = std::string(e.id < 200 ? "not valid JSON: " : "cannot be read: ") + e.what();
    return false;
  }

 private:
  bool atSceneKey() const { return depth_ == 1 && key_; }
  bool scalar() {
    if (atSceneKey()) name = Name::NotAString;
    afterValue();
    return true;
  }
  // A value inside a nested container leaves the flag alone; the one that ends at depth 1 clears
  // it.
  void afterValue() {
    if (depth_ == 1) key_ = false;
  }
  // The same limit as a full read, so a scan never walks a nesting no scene needs.
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    error = "nests values more than " + std::to_string(kMaxJsonDepth) + " deep";
    return false;
  }
  bool close() {
    // Step out before clearing the key: closing the container that is the value of "scene" goes
    // from depth 2 to 1, and only at 1 does afterValue() reset the flag.
    --depth_;
    afterValue();
    return true;
  }
  int depth_ = 0;
  bool key_ = false;
};

// An empty result means the component is malformed or has no string type; expand() never merges
// such a component.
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

// Used for messages and paths, so it has an answer for any value: no name gives "Object", a name
// of 42 gives "42", and a long array or object is cut to 24 bytes plus "...".
std::string objectNameFor(const json& object) {
  if (!object.is_object()) return "Object";
  auto found = object.find("name");
  if (found == object.end()) return "Object";
  const json& name = *found;
  if (name.is_string()) return name.get_ref<const std::string&>();
  std::string text = name.dump();
  return text.size() > 24 ? text.substr(0, 24) + "..." : text;
}

SceneLibrary::SceneLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

// Rebuilds the index from nothing, so it can be run again after files change or an overlay is
// added. A file with a problem is left out and the rest still load.
std::vector<std::string> SceneLibrary::scan() {
  std::vector<std::string> problems;
  files_.clear();
  scanFolder(contentDir_, files_, problems);
  // An overlay's scenes stand in for the game's scenes of the same name.
  for (const auto& overlay : overlays_) {
    // Each overlay is scanned into its own map, so a name it shares with the game counts as a
    // replacement and not as a duplicate. Two files in one overlay with the same name are still
    // reported.
    std::map<std::string, std::filesystem::path> own;
    scanFolder(overlay, own, problems);
    // Overlays are applied in the order they were added, so the last one wins, matching the search
    // order in prefabFile().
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
  // Directory order is unspecified; sorting makes the outcome of a name clash repeatable. If
  // a.json and b.json both declare "Menu", a.json keeps it and b.json is reported.
  std::sort(found.begin(), found.end());
  for (const auto& file : found) {
    std::string contents;
    std::string readError;
    if (!readContentFile(file, kMaxTextContentBytes, contents, &readError)) {
      problems.push_back("scene: [" + file.filename().string() + "]: " + readError);
      continue;
    }
    SceneNameReader reader;
    bool read = quickjson::read(contents, reader, kQuickJsonDepth) == quickjson::Result::Done;
    if (!read) {
      // The abandoned attempt may have left a depth, a key flag or a name behind, so the second
      // reading needs a fresh reader.
      reader = SceneNameReader();
      read = json::sax_parse(contents, &reader);
    }
    if (!read) {
      problems.push_back("scene: [" + file.filename().string() + "]: " + reader.error);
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

// Looks through overlays newest first and falls back to the game's folder without checking that
// the file exists; a missing prefab then surfaces as a read error in expand(). Overlays are
// consulted directly, so they affect prefabs without a new scan.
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

// Returns a scene only if each of its objects expanded; on the first error the partly expanded one
// is discarded. `error` must not be null.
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
  // A scene without "objects" is valid and comes out empty. The array is moved out of the parsed
  // document to spare copying a whole level.
  json objects = doc.contains("objects") ? std::move(doc["objects"]) : json::array();
  if (!objects.is_array()) {
    *error = "scene: [" + it->second.filename().string() + "]: \"objects\" must be an array";
    return nullptr;
  }
  std::string file = "[" + it->second.filename().string() + "]";
  try {
    prepared->objects = std::move(objects);
    for (size_t i = 0; i < prepared->objects.size(); ++i) {
      json& object = prepared->objects[i];
      if (!object.is_object()) {
        *error = "scene: " + file + ": objects[" + std::to_string(i) + "] must be a JSON object, found " +
                 describeJson(object);
        return nullptr;
      }
      if (!expand(object, file, "", 0, error)) {
        *error = "scene: " + *error;
        return nullptr;
      }
    }
  } catch (const json::exception& e) {
    // Whatever a value the checks above let through still makes a content error.
    *error = "scene: " + file + ": " + e.what();
    return nullptr;
  }
  return prepared;
}

// Replaces {"prefab": "x", ...} by the prefab's object with the instance's keys
// on top. `file` and `parentPath` say where the object is, for messages.
bool SceneLibrary::expand(json& object, const std::string& file, const std::string& parentPath, int depth,
                          std::string* error) const {
  // Computed before the type check, which is fine because objectNameFor() gives "Object" for a
  // non-object. It is a copy, so it stays usable after `object` is replaced further down.
  const std::string path = parentPath + "/" + objectNameFor(object);
  // Where the object is, for messages only: "[file] /Parent/Object".
  const auto here = [&] { return file + " " + path; };
  if (!object.is_object()) {
    *error = here() + ": an object must be a JSON object, found " + describeJson(object);
    return false;
  }
  const bool fromPrefab = object.contains("prefab");
  if (fromPrefab) {
    if (!object["prefab"].is_string()) {
      *error = here() + ": \"prefab\" must be a name";
      return false;
    }
    if (depth >= kMaxPrefabDepth) {
      *error = here() + ": prefabs nest too deep (a prefab that contains itself?)";
      return false;
    }
    std::string prefabName = object["prefab"].get<std::string>();
    json prefab;
    std::string readError;
    if (!readFile(prefabFile(prefabName), prefab, &readError)) {
      *error = here() + ": prefab \"" + prefabName + "\" " + readError;
      return false;
    }
    std::string prefabError;
    // The prefab is expanded completely before the instance's keys go on top, so a prefab that is
    // itself an instance of another is already flat here, and `prefab` is known to be an object.
    // Its paths restart at "/" under its own file label.
    if (!expand(prefab, "[prefabs/" + prefabName + ".json]", "", depth + 1, &prefabError)) {
      *error = here() + ": in prefab \"" + prefabName + "\": " + prefabError;
      return false;
    }
    // These keys replace the prefab's value whole: an instance's "position" takes over all of the
    // array. Components and children are combined separately below, and "prefab" is dropped so
    // that the result isn't expanded again.
    for (const auto& [key, value] : object.items()) {
      if (key == "prefab" || key == "components" || key == "children") continue;
      prefab[key] = value;
    }
    if (object.contains("components")) {
      if (!object["components"].is_array()) {
        *error = here() + ": \"components\" must be an array";
        return false;
      }
      // Indexing creates a null entry when the prefab has no components, which the next line turns
      // into an empty array.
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
            // Settings the instance doesn't mention keep the prefab's values. With {"type": "A",
            // "x": 1, "y": 2} in the prefab and {"type": "A", "y": 5} in the instance, the result
            // has x 1 and y 5.
            for (const auto& [key, value] : component.items()) existing[key] = value;
            merged = true;
            break;
          }
        }
        // Appended components are part of `target` for the rest of the loop, so a second one of
        // the same type in this instance merges into the first.
        if (!merged) target.push_back(component);
      }
    }
    if (object.contains("children")) {
      if (!object["children"].is_array()) {
        *error = here() + ": \"children\" must be an array";
        return false;
      }
      json& children = prefab["children"];
      if (children.is_null()) children = json::array();
      if (!children.is_array()) {
        *error = "[prefabs/" + prefabName + ".json] /" + objectNameFor(prefab) + ": \"children\" must be an array";
        return false;
      }
      // The instance's children follow the prefab's and are still unexpanded here. The loop at the
      // end expands them, so their errors name the instance's file.
      for (const auto& child : object["children"]) children.push_back(child);
    }
    // References into the old `object` are dead after this, so the code below looks its keys up
    // again.
    object = std::move(prefab);
  }
  if (object.contains("children")) {
    if (!object["children"].is_array()) {
      *error = here() + ": \"children\" must be an array";
      return false;
    }
    json& children = object["children"];
    // A prefab's own name stands when the instance gives none.
    const std::string ownPath = fromPrefab ? parentPath + "/" + objectNameFor(object) : path;
    for (size_t i = 0; i < children.size(); ++i) {
      if (!children[i].is_object()) {
        *error = file + " " + ownPath + ": children[" + std::to_string(i) + "] must be a JSON object, found " +
                 describeJson(children[i]);
        return false;
      }
      // `depth` is passed on unchanged because nested children are not nested prefabs. Children
      // that came from the prefab were expanded already and hold no "prefab" key, so this pass
      // leaves them as they are.
      if (!expand(children[i], file, ownPath, depth, error)) return false;
    }
  }
  return true;
}

}  // namespace rw
