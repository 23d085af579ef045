/*
 * Turns reference text into a RefValue and reads or writes plain values through it. resolveRef
 * finds a starting object or component, then walks the text from left to right, each operator
 * replacing the current value by the one it leads to. readScalar and writeScalar then use the
 * field's type description to decide how to treat its raw address, so the address and type in a
 * RefValue must belong together. A RefValue owns nothing it points to and is good only while those
 * engine objects live. Failures come back as an empty result or false, with the reason in *error.
 */
#include "app/scenario/refs.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/scenario/numbers.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace rw::scenario {

namespace {

RefValue objectValue(GameObject* object) {
  RefValue value;
  value.object = object;
  return value;
}

// The address is that of the field itself, not of its owner. Object and component are carried
// along to tell who owns the value.
RefValue fieldValue(GameObject* object, Component* component, void* address, const TypeDesc* type) {
  RefValue value;
  value.kind = RefValue::Kind::Field;
  value.object = object;
  value.component = component;
  value.address = address;
  value.type = type;
  return value;
}

RefValue componentValue(Component* component) {
  RefValue value;
  value.kind = RefValue::Kind::Component;
  value.object = &component->gameObject();
  value.component = component;
  return value;
}

bool isDelimiter(char c) { return c == '/' || c == '.' || c == ':' || c == '['; }

// Reads up to the next delimiter and leaves pos on it, so resolveRef can take it as the next
// operator. In "/Canvas/Clock" from 1 it returns "Canvas" and leaves pos at 7. The name may be
// empty, and a name holding a delimiter cannot be written in a reference.
std::string readName(std::string_view text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size() && !isDelimiter(text[pos])) ++pos;
  return std::string(text.substr(start, pos - start));
}

// Picks the tagged object closest to the player vehicle. Without a player there is nothing to
// measure from, so the first object found stands in.
GameObject* nearestWithTag(const std::string& tag, const RefContext& ctx) {
  auto all = Engine::current().findAllWithTag(tag);
  if (all.empty()) return nullptr;
  GameObject* player = ctx.playerVehicle ? ctx.playerVehicle() : nullptr;
  if (!player) return all.front();
  glm::vec3 at = player->transform().position();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : all) {
    // The player may carry the tag itself and would win at distance zero.
    if (o == player) continue;
    float d = glm::length(o->transform().position() - at);
    // The strict comparison lets the earlier of two equally near objects win.
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  // best is still null when the player is the one object with the tag; the player is then the
  // answer.
  return best ? best : all.front();
}

// Prefers an active root in the loaded scenes. An inactive one is returned only after the whole
// search found no active root of that name, and then it is the first one met.
GameObject* rootNamed(const std::string& name) {
  GameObject* inactive = nullptr;
  for (Scene* scene : Engine::current().loadedScenes()) {
    for (GameObject* root : scene->roots()) {
      if (root->name() != name) continue;
      if (root->activeSelf()) return root;
      if (!inactive) inactive = root;
    }
  }
  return inactive;
}

// Dereferences object and component fields, so ".x" and "/Child" can go on from them.
std::optional<RefValue> asObjectish(const RefValue& v) {
  // Objects and components pass through unchanged. Pseudo values, plain fields and empty
  // references end in nullopt.
  if (v.kind == RefValue::Kind::Object || v.kind == RefValue::Kind::Component) return v;
  if (v.kind == RefValue::Kind::Field && v.type) {
    if (v.type->kind == FieldKind::Object) {
      GameObject* o = static_cast<ObjectRef*>(v.address)->get();
      if (!o) return std::nullopt;
      return objectValue(o);
    }
    if (v.type->kind == FieldKind::ComponentRef) {
      // A component field also stores an ObjectRef. The component is looked up on that object by
      // the class name in the field's type, so it fails if the object has no such component.
      GameObject* o = static_cast<ObjectRef*>(v.address)->get();
      if (!o) return std::nullopt;
      Component* c = o->getComponent(v.type->name);
      if (!c) return std::nullopt;
      return componentValue(c);
    }
  }
  return std::nullopt;
}

std::optional<RefValue> fieldOf(const RefValue& v, const std::string& name, std::string* error) {
  // Records come first because asObjectish refuses them. The inner address is worked out from the
  // record's own address, not the component's, which lets records nest, while the owner stays the
  // same.
  if (v.kind == RefValue::Kind::Field && v.type && v.type->kind == FieldKind::Record) {
    for (const auto& f : v.type->fields) {
      if (f.name == name) return fieldValue(v.object, v.component, f.address(v.address), f.type);
    }
    *error = v.type->name + " has no field \"" + name + "\"";
    return std::nullopt;
  }
  auto base = asObjectish(v);
  if (!base) {
    *error = "\"." + name + "\" follows something that is neither an object nor a component (or an empty reference)";
    return std::nullopt;
  }
  if (base->kind == RefValue::Kind::Component) {
    // Tested before the reflected fields, so "enabled" means the component's switch even where a
    // class has a field of that name.
    if (name == "enabled") return RefValue{RefValue::Kind::Pseudo, base->object, base->component, nullptr, nullptr, name};
    const FieldDesc* f = base->component->type().field(name);
    if (!f) {
      *error = base->component->type().name + " has no field \"" + name + "\"";
      return std::nullopt;
    }
    return fieldValue(base->object, base->component, f->address(base->component), f->type);
  }
  // These names win over component fields on an object. A field called "name" is still reached
  // through its component, as in ":Class.name".
  if (name == "active" || name == "name" || name == "tag")
    return RefValue{RefValue::Kind::Pseudo, base->object, nullptr, nullptr, nullptr, name};
  // The first component that has the field wins, in the object's own order. Where two share a
  // field name, ":Class" picks the other one.
  for (const auto& c : base->object->components()) {
    if (const FieldDesc* f = c->type().field(name))
      return fieldValue(base->object, c.get(), f->address(c.get()), f->type);
  }
  *error = "no component on " + base->object->path() + " has a field \"" + name + "\"";
  return std::nullopt;
}

}  // namespace

// Resolves the start of the text, then applies the operators one by one. The first character picks
// the kind of start: a slash for a scene root, an at sign for a tag, anything else for a component
// type. Nothing is changed in the scenes.
std::optional<RefValue> resolveRef(std::string_view text, const RefContext& ctx, std::string* error) {
  if (text.empty()) {
    *error = "empty reference";
    return std::nullopt;
  }
  // Must come before Engine::current(), which the rest of the function relies on.
  if (!Engine::exists()) {
    *error = "the game is not started";
    return std::nullopt;
  }
  Engine& engine = Engine::current();
  size_t pos = 0;
  RefValue value;
  if (text[0] == '/') {
    pos = 1;
    std::string name = readName(text, pos);
    GameObject* root = rootNamed(name);
    if (!root) {
      *error = "no scene root named \"" + name + "\"";
      return std::nullopt;
    }
    value = objectValue(root);
  } else if (text[0] == '@') {
    pos = 1;
    std::string tag = readName(text, pos);
    GameObject* o = nearestWithTag(tag, ctx);
    if (!o) {
      *error = "no active object tagged \"" + tag + "\"";
      return std::nullopt;
    }
    value = objectValue(o);
  } else {
    std::string type = readName(text, pos);
    // Asking the registry first tells a misspelt class apart from a known one that no loaded scene
    // carries.
    if (!registry().find(type)) {
      *error = "unknown component type \"" + type + "\"";
      return std::nullopt;
    }
    Component* c = engine.findComponent(type);
    if (!c) {
      *error = "no " + type + " in the loaded scenes";
      return std::nullopt;
    }
    value = componentValue(c);
  }

  while (pos < text.size()) {
    // Taking the operator here moves pos on in each round, so the loop ends, and every branch
    // starts just behind its operator.
    char op = text[pos++];
    if (op == '.') {
      std::string name = readName(text, pos);
      auto next = fieldOf(value, name, error);
      if (!next) return std::nullopt;
      value = *next;
    } else if (op == '[') {
      size_t close = text.find(']', pos);
      if (close == std::string_view::npos) {
        *error = "\"[\" without \"]\"";
        return std::nullopt;
      }
      std::string digits(text.substr(pos, close - pos));
      // Continues behind the bracket. What follows has to be another operator: in "[2]x" the x is
      // read as one and ends in the "unexpected" error.
      pos = close + 1;
      std::string numberError;
      const auto read = readNumber(digits, kIndex, &numberError);
      if (!read) {
        *error = "in \"[" + digits + "]\": " + numberError;
        return std::nullopt;
      }
      // A record or an object cannot be indexed; the address is handed to the array functions of
      // the type only after this test.
      if (value.kind != RefValue::Kind::Field || !value.type || value.type->kind != FieldKind::Array) {
        *error = "\"[" + digits + "]\" follows something that is not an array";
        return std::nullopt;
      }
      // kIndex has already refused negative numbers and fractions, so the cast is exact. The upper
      // limit is still open and is checked against the array's current size.
      const auto index = static_cast<size_t>(*read);
      size_t size = value.type->size(value.address);
      if (index >= size) {
        *error = "index " + digits + " is outside the array (it holds " + std::to_string(size) + ")";
        return std::nullopt;
      }
      // The element keeps the array's owner but takes the element type, so ".x" or another index
      // can go on from it.
      value = fieldValue(value.object, value.component, value.type->at(value.address, index),
               value.type->element);
    } else if (op == '/' || op == ':') {
      // Follows object and component fields to what they refer to. A component counts as the
      // object that carries it, so "HudCameraScript/Child" looks among that object's children.
      auto base = asObjectish(value);
      if (!base) {
        *error = std::string("\"") + op + "\" follows something that is not an object (or an empty reference)";
        return std::nullopt;
      }
      GameObject* o = base->object;
      if (op == ':') {
        std::string type = readName(text, pos);
        Component* c = o->getComponent(type);
        if (!c) {
          *error = o->path() + " has no " + type;
          return std::nullopt;
        }
        value = componentValue(c);
        continue;
      }
      // Has to be tested before a name is read: a dot is a delimiter, so readName would return an
      // empty name here.
      if (text.substr(pos, 2) == "..") {
        pos += 2;
        if (!o->parent()) {
          *error = o->path() + " has no parent";
          return std::nullopt;
        }
        value = objectValue(o->parent());
      } else if (pos < text.size() && text[pos] == '#') {
        // A child taken by number. The hash is tested before names, so a child whose own name
        // begins with one can be reached only this way.
        ++pos;
        std::string digits = readName(text, pos);
        std::string numberError;
        const auto read = readNumber(digits, kIndex, &numberError);
        if (!read) {
          *error = "in \"/#" + digits + "\": " + numberError;
          return std::nullopt;
        }
        GameObject* child = o->child(static_cast<size_t>(*read));
        if (!child) {
          *error = o->path() + " has no child " + digits + " (it has " + std::to_string(o->childCount()) + ")";
          return std::nullopt;
        }
        value = objectValue(child);
      } else {
        std::string name = readName(text, pos);
        GameObject* child = o->findChild(name);
        if (!child) {
          *error = o->path() + " has no child \"" + name + "\"";
          return std::nullopt;
        }
        value = objectValue(child);
      }
    } else {
      *error = std::string("unexpected \"") + op + "\"";
      return std::nullopt;
    }
  }
  return value;
}

// Null for an empty reference and for plain or pseudo values, even though such a RefValue has its
// object set.
GameObject* objectOf(const RefValue& ref) {
  auto base = asObjectish(ref);
  return base ? base->object : nullptr;
}

// Also null when the reference stands for an object: no component is chosen on its behalf.
Component* componentOf(const RefValue& ref) {
  auto base = asObjectish(ref);
  return base ? base->component : nullptr;
}

// Gives the value as a double, bool or string. Objects, components, and fields with neither a
// plain value nor a length fail.
std::optional<Scalar> readScalar(const RefValue& ref, std::string* error) {
  if (ref.kind == RefValue::Kind::Pseudo) {
    if (ref.pseudo == "enabled") return Scalar(ref.component->enabled());
    // This is the state in the hierarchy, so it can be false because of a parent while the object
    // itself is switched on.
    if (ref.pseudo == "active") return Scalar(ref.object->activeInHierarchy());
    if (ref.pseudo == "name") return Scalar(ref.object->name());
    if (ref.pseudo == "tag") return Scalar(ref.object->tag());
  }
  if (ref.kind != RefValue::Kind::Field) {
    *error = "the reference is an object or a component, not a value";
    return std::nullopt;
  }
  switch (ref.type->kind) {
    case FieldKind::Int: return Scalar(static_cast<double>(*static_cast<int*>(ref.address)));
    // Widening shows the float's true value: a stored 0.1 reads as about 0.100000001, not as the
    // double 0.1.
    case FieldKind::Float: return Scalar(static_cast<double>(*static_cast<float*>(ref.address)));
    case FieldKind::Bool: return Scalar(*static_cast<bool*>(ref.address));
    case FieldKind::String: return Scalar(*static_cast<std::string*>(ref.address));
    case FieldKind::Clip: return Scalar(static_cast<ClipRef*>(ref.address)->name);
    // An array reads as its length, so a check can compare how many elements it holds.
    case FieldKind::Array: return Scalar(static_cast<double>(ref.type->size(ref.address)));
    default:
      *error = "a " + ref.type->name + " field has no single value";
      return std::nullopt;
  }
}

// Writes only where the value's type fits the target; nothing is converted, so a bool is refused
// for an int field. Each failure returns before the target is touched.
bool writeScalar(const RefValue& ref, const Scalar& value, std::string* error) {
  if (ref.kind == RefValue::Kind::Pseudo) {
    // A value of the wrong type falls through to the shared error below, as do "name" and "tag",
    // which can be read but not set.
    if (ref.pseudo == "enabled" && std::holds_alternative<bool>(value)) {
      ref.component->setEnabled(std::get<bool>(value));
      return true;
    }
    if (ref.pseudo == "active" && std::holds_alternative<bool>(value)) {
      ref.object->setActive(std::get<bool>(value));
      return true;
    }
    *error = "\"" + ref.pseudo + "\" cannot be set to " + formatScalar(value);
    return false;
  }
  if (ref.kind != RefValue::Kind::Field) {
    *error = "the reference is an object or a component, not a field";
    return false;
  }
  switch (ref.type->kind) {
    case FieldKind::Int:
      if (auto* d = std::get_if<double>(&value)) {
        // Must precede the cast, which is undefined for a double outside int's range. It refuses
        // 3000000000 for its size and 1.5 for its fraction.
        if (!isNumberOf(*d, kInt32, formatScalar(value), error)) return false;
        *static_cast<int*>(ref.address) = static_cast<int>(*d);
        return true;
      }
      break;
    case FieldKind::Float:
      if (auto* d = std::get_if<double>(&value)) {
        // Refuses 1e300, which a double holds and a float does not. Finer digits are simply
        // rounded by the cast.
        if (!isNumberOf(*d, kFloat32, formatScalar(value), error)) return false;
        *static_cast<float*>(ref.address) = static_cast<float>(*d);
        return true;
      }
      break;
    case FieldKind::Bool:
      if (auto* b = std::get_if<bool>(&value)) {
        *static_cast<bool*>(ref.address) = *b;
        return true;
      }
      break;
    case FieldKind::String:
      if (auto* s = std::get_if<std::string>(&value)) {
        *static_cast<std::string*>(ref.address) = *s;
        return true;
      }
      break;
    // Clips and arrays end here: they can be read but not written.
    default: break;
  }
  *error = "a " + ref.type->name + " field cannot be set to " + formatScalar(value);
  return false;
}

// Nine digits are enough to tell any two different floats apart. Strings get quotes, so the text
// "true" does not look like the bool in a message.
std::string formatScalar(const Scalar& value) {
  if (auto* d = std::get_if<double>(&value)) {
    std::ostringstream out;
    out.precision(9);
    out << *d;
    return out.str();
  }
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return "\"" + std::get<std::string>(value) + "\"";
}

}  // namespace rw::scenario
