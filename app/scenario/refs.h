#pragma once
// References in scenario steps. A reference starts at a component type
// ("HudCameraScript", the object carrying the first one), at an object path
// from a scene root ("/Canvas/Clock") or at a tag ("@Finish"), and goes on
// with .field, [index], /Child, /#k (child k), /.. (parent) and :Class.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rw {
class Component;
class GameObject;
struct TypeDesc;
}  // namespace rw

namespace rw::scenario {

using Scalar = std::variant<double, bool, std::string>;

struct RefValue {
  enum class Kind { Object, Component, Field, Pseudo };
  Kind kind = Kind::Object;
  GameObject* object = nullptr;       // the object, or the one carrying the component
  Component* component = nullptr;     // Component; for Field, the component owning it (if any)
  void* address = nullptr;            // Field
  const TypeDesc* type = nullptr;     // Field
  std::string pseudo;                 // Pseudo: "active", "enabled", "name", "tag"
};

struct RefContext {
  // The player vehicle, when the scene has one: "@TAG" picks the tagged object nearest to it.
  std::function<GameObject*()> playerVehicle;
};

std::optional<RefValue> resolveRef(std::string_view text, const RefContext& ctx, std::string* error);

// The object a reference stands for: an object, a component's object, or the
// object an object or component field refers to.
GameObject* objectOf(const RefValue& ref);
Component* componentOf(const RefValue& ref);

std::optional<Scalar> readScalar(const RefValue& ref, std::string* error);
bool writeScalar(const RefValue& ref, const Scalar& value, std::string* error);
std::string formatScalar(const Scalar& value);

}  // namespace rw::scenario
