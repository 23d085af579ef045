/*
 * Turns the JSON of a prepared scene into game objects with components, and gathers every problem
 * as a message instead of stopping at the first. Objects are created depth first, and the type
 * descriptors from the reflection table decide how a JSON value is checked and stored. References
 * to other objects are queued during that pass and resolved once the whole tree exists. World
 * bounds, required settings and the components' own content checks come last, and are skipped if
 * anything before them failed.
 */
#include "platform/engine/scene_builder.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/transform.h"

namespace rw {

using nlohmann::json;

namespace {

// A number that a float holds (JSON allows far larger ones).
bool fitsFloat(const json& v) { return v.is_number() && std::abs(v.get<double>()) <= FLT_MAX; }

// An integer that an int holds; a whole number written as 3.0 counts.
bool readInt(const json& v, int* out) {
  double d;
  // The unsigned test must come first, because nlohmann also answers true to is_number_integer()
  // for unsigned values, and one beyond int64_t would wrap to a negative number.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
    d = static_cast<double>(v.get<uint64_t>());
  } else if (v.is_number_integer()) {
    d = static_cast<double>(v.get<int64_t>());
  } else if (v.is_number_float()) {
    d = v.get<double>();
    // 3.0 passes and 3.5 is refused.
    if (d != std::floor(d)) return false;
  } else {
    return false;
  }
  // A double holds both int limits exactly, so this comparison is precise. It must precede the
  // cast, which is undefined for a value out of range.
  if (d < static_cast<double>(INT32_MIN) || d > static_cast<double>(INT32_MAX)) return false;
  *out = static_cast<int>(d);
  return true;
}

// A component exactly at the bound is still accepted, on either side of zero.
bool withinWorld(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (std::abs(v[i]) > kWorldBound) return false;
  return true;
}

bool withinWorld(glm::vec3 v) { return withinWorld(&v[0], 3); }

std::string vectorText(glm::vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

const std::string kBoundText = std::to_string(static_cast<int>(kWorldBound));

// Needs exactly N numbers. The output is filled as the entries are read, so after a failure it may
// hold the first few: [1, 2, "x"] leaves 1 and 2 behind. Callers must use it only when this
// returns true.
template <int N>
bool readVector(const json& v, float* out) {
  if (!v.is_array() || v.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!fitsFloat(v[i])) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

}  // namespace

// Stores one JSON value at an address whose real type must match the descriptor, since the casts
// below rely on it. Arrays and records recurse with a longer ctx.where, so a message names the
// exact entry. False means at least one message was added.
bool writeField(void* address, const TypeDesc& type, const json& value, const FieldWriteContext& ctx,
                std::vector<std::string>& errors) {
  // Returns false so that a case can report and leave in one statement.
  auto wrong = [&](const char* expected) {
    errors.push_back(ctx.where + ": expected " + expected + ", found " + describeJson(value));
    return false;
  };
  switch (type.kind) {
    case FieldKind::Int: {
      if (readInt(value, static_cast<int*>(address))) return true;
      // Tells two failures apart: 3.5 is not an integer at all, while 3000000000 is whole but does
      // not fit an int, and gets the message with the range.
      bool whole = value.is_number_integer() || (value.is_number_float() && value.get<double>() == std::floor(value.get<double>()));
      if (!whole) return wrong("an integer");
      errors.push_back(ctx.where + ": expected an integer from -2147483648 to 2147483647, found " + value.dump());
      return false;
    }
    case FieldKind::Float:
      if (!value.is_number()) return wrong("a number");
      // Checked before the conversion, because a double beyond the range of float has no defined
      // float value.
      if (!fitsFloat(value)) {
        errors.push_back(ctx.where + ": " + value.dump() + " is too large for a float");
        return false;
      }
      *static_cast<float*>(address) = value.get<float>();
      return true;
    case FieldKind::Bool:
      if (!value.is_boolean()) return wrong("true or false");
      *static_cast<bool*>(address) = value.get<bool>();
      return true;
    case FieldKind::String:
      if (!value.is_string()) return wrong("a string");
      *static_cast<std::string*>(address) = value.get<std::string>();
      return true;
    case FieldKind::Clip:
      if (!value.is_string()) return wrong("the name of a sound");
      static_cast<ClipRef*>(address)->name = value.get<std::string>();
      return true;
    case FieldKind::Vec2:
      if (!readVector<2>(value, &(*static_cast<glm::vec2*>(address))[0])) return wrong("[x, y]");
      return true;
    case FieldKind::Vec3:
      if (!readVector<3>(value, &(*static_cast<glm::vec3*>(address))[0])) return wrong("[x, y, z]");
      return true;
    case FieldKind::Vec4:
      if (!readVector<4>(value, &(*static_cast<glm::vec4*>(address))[0])) return wrong("[x, y, z, w]");
      return true;
    case FieldKind::Object:
    case FieldKind::ComponentRef:
      // Null leaves the reference as the component constructed it. If the setting is required and
      // still unset, findUnsetSettings() reports it later.
      if (value.is_null()) return true;
      if (!value.is_string()) return wrong("an object path such as \"/Canvas/Panel\"");
      // The target may be described further down the scene and not exist yet, so only the address
      // and the path are queued here.
      ctx.deferRef(address, type, value.get<std::string>(), ctx.where);
      return true;
    case FieldKind::Array: {
      if (!value.is_array()) return wrong("an array");
      // Sized once, before any entry's address is taken. Queued references may point into these
      // entries, so the array must not be resized again until build() has resolved them.
      type.resize(address, value.size());
      bool ok = true;
      for (size_t i = 0; i < value.size(); ++i) {
        FieldWriteContext inner = ctx;
        inner.where = ctx.where + "[" + std::to_string(i) + "]";
        // The call stands before "&& ok" so that later entries are still written and checked after
        // one has failed.
        ok = writeField(type.at(address, i), *type.element, value[i], inner, errors) && ok;
      }
      return ok;
    }
    case FieldKind::Record: {
      if (!value.is_object()) return wrong(("a " + type.name + " record").c_str());
      bool ok = true;
      for (const auto& [key, item] : value.items()) {
        const FieldDesc* field = nullptr;
        for (const auto& f : type.fields) {
          if (f.name == key) field = &f;
        }
        if (!field) {
          // An unknown key is an error rather than ignored, which catches misspelled field names;
          // the remaining keys are still read.
          errors.push_back(ctx.where + ": " + type.name + " has no field \"" + key + "\"");
          ok = false;
          continue;
        }
        FieldWriteContext inner = ctx;
        inner.where = ctx.where + "." + key;
        ok = writeField(field->address(address), *field->type, item, inner, errors) && ok;
      }
      return ok;
    }
  }
  return false;
}

// A reference waiting for its target. The address is a raw pointer into a component, possibly into
// an array it holds, so that storage must stay in place until build() has filled it. The starting
// object for relative paths is kept as a weak handle.
struct SceneBuilder::PendingRef {
  void* address;
  const TypeDesc* type;
  std::string path;
  std::string where;
  ObjectRef from;
};

SceneBuilder::SceneBuilder(Engine& engine, const PreparedScene& prepared, Scene& scene)
    : engine_(engine), prepared_(prepared), scene_(scene), fileLabel_("[" + prepared.file.filename().string() + "]") {}

bool SceneBuilder::build(std::vector<std::string>& errors) {
  std::vector<PendingRef> refs;
  // The caller's list may already hold messages, so success is judged by whether it grew, not by
  // whether it is empty.
  size_t before = errors.size();
  for (const auto& description : prepared_.objects) buildObject(description, nullptr, "", refs, errors);
  for (const auto& ref : refs) {
    GameObject* target = resolvePath(ref.path, ref.from.get());
    if (!target) {
      errors.push_back(ref.where + ": no object at \"" + ref.path + "\"");
      continue;
    }
    // A component reference is checked here by type name, as the handle itself stores just the
    // object and would otherwise read as empty later.
    if (ref.type->kind == FieldKind::ComponentRef) {
      if (!target->getComponent(ref.type->name)) {
        errors.push_back(ref.where + ": the object at \"" + ref.path + "\" has no " + ref.type->name);
        continue;
      }
      // CompRef holds a single ObjectRef whatever its T, which is what this cast to
      // CompRef<Component> relies on.
      static_cast<CompRef<Component>*>(ref.address)->object = target->ref();
    } else {
      *static_cast<ObjectRef*>(ref.address) = target->ref();
    }
  }
  // Checking a scene that already has errors would report the same mistake twice: a reference with
  // a bad path would also show up as a setting that is not set.
  if (errors.size() == before) {
    const std::string& file = fileLabel_;
    // Roots go on the stack in reverse so that they are popped in scene order.
    std::vector<GameObject*> stack(scene_.roots().rbegin(), scene_.roots().rend());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Each key within bounds can still add up through the parents.
      if (!withinWorld(o->transform().position()))
        errors.push_back("scene: " + file + " " + o->path() + ": lies at " + vectorText(o->transform().position()) +
                         " in the world, beyond " + kBoundText + " m");
      if (!withinWorld(o->transform().lossyScale()))
        errors.push_back("scene: " + file + " " + o->path() + ": is scaled " + vectorText(o->transform().lossyScale()) +
                         " in the world, more than " + kBoundText);
      for (const auto& c : o->components()) {
        // A fresh list per component lets the bare problem texts be given the file, object path
        // and type name below.
        std::vector<std::string> problems;
        findUnsetSettings(*c, problems);
        c->checkContent(problems);
        for (const auto& p : problems) errors.push_back("scene: " + file + " " + o->path() + ": " + c->type().name + ": " + p);
      }
      // Children are pushed last to first, so a root A with children B and C is visited as A, B,
      // C. Testing before the decrement keeps the unsigned index from wrapping when there are no
      // children.
      for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
  }
  return errors.size() == before;
}

// Creates the object even when parts of its description are wrong, then goes on to its components
// and children, so one build reports the problems of the whole tree. A faulty value is reported
// and not applied. The caller learns of failure from the error list, not from the returned
// pointer.
GameObject* SceneBuilder::buildObject(const json& description, GameObject* parent, const std::string& parentPath,
                                      std::vector<PendingRef>& refs, std::vector<std::string>& errors) {
  // One pass over the object's keys finds every value it sets; the messages
  // still come in the order below, whatever order the keys are in.
  const json* nameValue = nullptr;
  const json* tag = nullptr;
  const json* layer = nullptr;
  const json* active = nullptr;
  const json* position = nullptr;
  const json* rotation = nullptr;
  const json* scale = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  std::vector<const std::string*> unknownKeys;
  if (description.is_object()) {
    for (auto it = description.begin(); it != description.end(); ++it) {
      const std::string& key = it.key();
      const json& value = it.value();
      if (key == "name") nameValue = &value;
      else if (key == "tag") tag = &value;
      else if (key == "layer") layer = &value;
      else if (key == "active") active = &value;
      else if (key == "position") position = &value;
      else if (key == "rotation") rotation = &value;
      else if (key == "scale") scale = &value;
      else if (key == "components") components = &value;
      else if (key == "children") children = &value;
      else if (key != "prefab" && key != "note") unknownKeys.push_back(&key);
    }
  }

  std::string name = objectNameFor(description);
  // Children receive this path as their parentPath, so it grows by one name per level, as in
  // "/Canvas/Panel".
  std::string path = parentPath + "/" + name;
  std::string where = fileLabel_ + " " + path;
  GameObject& object = engine_.createObject(name, parent, &scene_);
  // Objects are built inactive in the engine's eyes; activation runs once the scene is whole.
  auto fail = [&](const std::string& message) { errors.push_back("scene: " + where + ": " + message); };
  if (nameValue && !nameValue->is_string()) fail("\"name\" must be a string, found " + describeJson(*nameValue));
  for (const std::string* key : unknownKeys) fail("unknown key \"" + *key + "\"");
  if (tag) {
    if (tag->is_string()) object.setTag(tag->get_ref<const std::string&>());
    else fail("\"tag\" must be a string");
  }
  if (layer) {
    // Starts out of range, so the layer is set only after a successful read of 0 to 31.
    int layerIndex = -1;
    if (readInt(*layer, &layerIndex) && layerIndex >= 0 && layerIndex < 32) object.setLayer(layerIndex);
    else fail("\"layer\" must be an integer from 0 to 31");
  }
  if (active) {
    if (active->is_boolean()) object.activeSelf_ = active->get<bool>();
    else fail("\"active\" must be true or false");
  }
  // Shared by position, rotation and scale; each must fill it completely before use, as it may
  // still hold the previous key's numbers.
  float v[3];
  if (position) {
    // The bound is tested on the local value here; build() tests the world position again once the
    // parents are known.
    if (!readVector<3>(*position, v)) fail("\"position\" must be [x, y, z]");
    else if (!withinWorld(v, 3)) fail("\"position\" " + position->dump() + " lies beyond " + kBoundText + " m");
    else object.transform().setLocalPosition({v[0], v[1], v[2]});
  }
  if (rotation) {
    if (readVector<3>(*rotation, v)) object.transform().setLocalRotation(eulerDegrees(v[0], v[1], v[2]));
    else fail("\"rotation\" must be [pitch, yaw, roll] in degrees");
  }
  if (scale) {
    // A single number scales all three axes alike: 2 becomes (2, 2, 2).
    if (fitsFloat(*scale)) v[0] = v[1] = v[2] = scale->get<float>();
    // The array form is tried only when the value is not a usable number. Something like 1e300
    // also lands here, is no array, and gets the same message.
    if (!fitsFloat(*scale) && !readVector<3>(*scale, v))
      fail("\"scale\" must be a number or [x, y, z]");
    else if (!withinWorld(v, 3)) fail("\"scale\" " + scale->dump() + " is larger than " + kBoundText);
    else object.transform().setLocalScale({v[0], v[1], v[2]});
  }

  if (components) {
    if (!components->is_array()) fail("\"components\" must be an array");
    else if (!components->empty()) buildComponents(*components, object, where, refs, errors);
  }
  if (children && children->is_array()) {
    for (const auto& child : *children) buildObject(child, &object, path, refs, errors);
  }
  return &object;
}

// A component without a usable type is reported and skipped, while a bad setting costs just that
// setting; the rest are still read.
void SceneBuilder::buildComponents(const json& components, GameObject& object, const std::string& where,
                                   std::vector<PendingRef>& refs, std::vector<std::string>& errors) {
  auto fail = [&](const std::string& message) { errors.push_back("scene: " + where + ": " + message); };
  const ObjectRef from = object.ref();
  FieldWriteContext ctx;
  // The callback runs while components are being filled, so refs is captured by reference. Keeping
  // the descriptor's address is fine because typeDescOf() holds descriptors in static storage.
  ctx.deferRef = [&refs, from](void* address, const TypeDesc& t, const std::string& p, const std::string& w) {
    refs.push_back({address, &t, p, w, from});
  };
  const std::string wherePrefix = "scene: " + where + ": ";
  for (const auto& c : components) {
    const json* typeValue = nullptr;
    if (c.is_object()) {
      auto found = c.find("type");
      if (found != c.end() && found->is_string()) typeValue = &*found;
    }
    if (!typeValue) {
      fail("a component needs a \"type\"");
      continue;
    }
    const std::string& typeName = typeValue->get_ref<const std::string&>();
    const ComponentType* type = registry().find(typeName);
    if (!type) {
      fail("unknown component \"" + typeName + "\"");
      continue;
    }
    // The component is attached before its settings are written, because queued references keep
    // addresses inside it.
    Component* component = object.addComponent(type->create());
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& key = it.key();
      const json& value = it.value();
      if (key == "type" || key == "note") continue;
      // This is the component's own switch, not an entry of the reflection table, so it is handled
      // before the lookup; a reflected setting of that name would never be reached.
      if (key == "enabled") {
        if (value.is_boolean()) component->enabled_ = value.get<bool>();
        else fail(typeName + ".enabled: expected true or false");
        continue;
      }
      const FieldDesc* field = type->field(key);
      if (!field) {
        fail(typeName + " has no setting \"" + key + "\"");
        continue;
      }
      // The same buffer for every setting: "scene: [file] /Object: Type.key".
      ctx.where.assign(wherePrefix);
      ctx.where += typeName;
      ctx.where += '.';
      ctx.where += key;
      // The result can be dropped, since a failure has already added its message and build()
      // counts those. The address function needs a Component pointer here, which it casts back to
      // the concrete type.
      writeField(field->address(component), *field->type, value, ctx, errors);
    }
  }
}

// A path with a leading slash starts at a scene root, any other at the given object.
// "/Canvas/Panel" takes root "Canvas", then its child "Panel"; "../Door" steps to the parent, then
// to its child "Door". An empty path or a missing step gives null.
GameObject* SceneBuilder::resolvePath(const std::string& path, GameObject* from) const {
  if (path.empty()) return nullptr;
  GameObject* at = nullptr;
  size_t pos = 0;
  if (path[0] == '/') {
    pos = 1;
    size_t end = path.find('/', pos);
    std::string rootName = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // With several roots of the same name, the first in scene order is taken.
    for (GameObject* root : scene_.roots()) {
      if (root->name() == rootName) {
        at = root;
        break;
      }
    }
    if (!at || end == std::string::npos) return at;
    pos = end + 1;
  } else {
    at = from;
  }
  // Position equal to the length is allowed for a trailing slash: "/Canvas/" leaves an empty last
  // part, which stays on "Canvas".
  while (at && pos <= path.size()) {
    size_t end = path.find('/', pos);
    std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // "." and empty parts stay where they are, so "a//b" means the same as "a/b".
    if (part == "..") at = at->parent();
    else if (part != "." && !part.empty()) at = at->findChild(part);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return at;
}

}  // namespace rw
