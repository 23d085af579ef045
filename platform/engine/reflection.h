#pragma once
// The reflection registry: one table of component types, and for each its
// settings (name, type) and its public operations (no argument or one string
// argument). The scene loader, delayed calls by name, the scenario runner and
// the content checker all read this one table.
//
// A component registers itself with
//   static void reflect(TypeBuilder<HudCameraScript>& t) {
//     t.field("mytime", &HudCameraScript::mytime).op("pauseFunction", &HudCameraScript::pauseFunction);
//   }
// and registry().add<HudCameraScript>("HudCameraScript").
//
// A setting the scene must give is declared required:
//   t.field("target", &rotatecamera::target, kRequired)
//   t.field("storePageLink", &MainMenu::storePageLink, Required{"every store link is part of the content"})
// and the scene loader reports it, left unset, with the file, the object path,
// the component and the setting. Required fits what can be unset: object and
// component references, sounds, strings, and arrays of those (every entry).

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object_ref.h"

namespace rw {

class Component;

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Vec4, Object, ComponentRef, Clip, Array, Record };

struct FieldDesc;

// What "set" means for the kinds of setting a scene may leave unset.
inline bool settingIsSet(const std::string& text) { return !text.empty(); }
inline bool settingIsSet(const ObjectRef& ref) { return ref.get() != nullptr; }
inline bool settingIsSet(const ClipRef& clip) { return !clip.empty(); }
template <class T>
bool settingIsSet(const CompRef<T>& ref) {
  return ref.object.get() != nullptr;
}
template <class M>
concept CanBeUnset = requires(const M& m) {
  { settingIsSet(m) } -> std::convertible_to<bool>;
};

// Declares a setting required; `why`, when given, is added to the report.
struct Required {
  const char* why = nullptr;
};
inline constexpr Required kRequired{};

template <class M>
struct RequirableTrait : std::bool_constant<CanBeUnset<M>> {};
template <class E>
struct RequirableTrait<std::vector<E>> : std::bool_constant<CanBeUnset<E>> {};
template <class M>
concept Requirable = RequirableTrait<M>::value;

struct TypeDesc {
  FieldKind kind = FieldKind::Int;
  std::string name;  // "int", "float", ..., the record's or the referenced component's name
  // Arrays: element type and access to a std::vector<element>.
  const TypeDesc* element = nullptr;
  std::function<size_t(const void*)> size;
  std::function<void*(void*, size_t)> at;
  std::function<void(void*, size_t)> resize;
  // Records: their fields.
  std::vector<FieldDesc> fields;
  // Kinds that can be unset (references, sounds, strings): whether the value at the address is set.
  std::function<bool(const void*)> isSet;
};

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> address;  // from the owner (component or record) to the field
  bool required = false;
  const char* whyRequired = nullptr;
  void require(Required r) {
    required = true;
    whyRequired = r.why;
  }
};

struct OperationDesc {
  std::string name;
  bool takesString = false;
  std::function<void(Component&, std::string_view)> call;
};

// The engine's per-frame passes, as bits.
enum FramePhase : unsigned { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kEveryFramePhase = 7 };

// The passes a component type takes part in: those whose callback it (or a
// base between it and Component) overrides. A callback it cannot name (a
// private override) counts as overridden.
template <class T>
constexpr unsigned framePhasesOf() {
  unsigned phases = 0;
  if constexpr (requires { &T::fixedUpdate; }) {
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) phases |= kFixedUpdatePhase;
  } else {
    phases |= kFixedUpdatePhase;
  }
  if constexpr (requires { &T::update; }) {
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) phases |= kUpdatePhase;
  } else {
    phases |= kUpdatePhase;
  }
  if constexpr (requires { &T::lateUpdate; }) {
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) phases |= kLateUpdatePhase;
  } else {
    phases |= kLateUpdatePhase;
  }
  return phases;
}

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldDesc> fields;
  std::vector<OperationDesc> operations;
  // Which per-frame callbacks the type overrides (bits of FramePhase); the
  // engine's frame passes visit only the components that have theirs.
  unsigned framePhases = kEveryFramePhase;

  const FieldDesc* field(std::string_view fieldName) const;
  const OperationDesc* operation(std::string_view opName) const;
};

template <class R>
class RecordBuilder;

// Type descriptors for the field types the engine understands.
template <class M>
const TypeDesc* typeDescOf();

template <class M>
struct TypeDescMaker;

#define RW_SIMPLE_TYPE(CppType, Kind, Name)                \
  template <>                                              \
  struct TypeDescMaker<CppType> {                          \
    static TypeDesc make() {                               \
      TypeDesc d;                                          \
      d.kind = FieldKind::Kind;                            \
      d.name = Name;                                       \
      return d;                                            \
    }                                                      \
  };
RW_SIMPLE_TYPE(int, Int, "int")
RW_SIMPLE_TYPE(float, Float, "float")
RW_SIMPLE_TYPE(bool, Bool, "bool")
RW_SIMPLE_TYPE(std::string, String, "string")
RW_SIMPLE_TYPE(glm::vec2, Vec2, "vec2")
RW_SIMPLE_TYPE(glm::vec3, Vec3, "vec3")
RW_SIMPLE_TYPE(glm::vec4, Vec4, "vec4")
RW_SIMPLE_TYPE(ObjectRef, Object, "object")
RW_SIMPLE_TYPE(ClipRef, Clip, "clip")
#undef RW_SIMPLE_TYPE

// The type name a component reference names, e.g. "Label"; set by registry().add.
template <class T>
struct ComponentTypeName {
  static inline std::string value;
};

template <class T>
struct TypeDescMaker<CompRef<T>> {
  static TypeDesc make() {
    TypeDesc d;
    d.kind = FieldKind::ComponentRef;
    d.name = ComponentTypeName<T>::value;
    return d;
  }
};

template <class E>
struct TypeDescMaker<std::vector<E>> {
  static TypeDesc make() {
    TypeDesc d;
    d.kind = FieldKind::Array;
    d.element = typeDescOf<E>();
    d.name = "array of " + d.element->name;
    d.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
    d.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
    d.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
    return d;
  }
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeDesc& desc) : desc_(desc) {}
  template <class M>
  RecordBuilder& field(const char* name, M R::*member) {
    desc_.fields.push_back({name, typeDescOf<M>(), [member](void* owner) -> void* {
                              return &(static_cast<R*>(owner)->*member);
                            }});
    return *this;
  }
  template <Requirable M>
  RecordBuilder& field(const char* name, M R::*member, Required required) {
    field(name, member);
    desc_.fields.back().require(required);
    return *this;
  }

 private:
  TypeDesc& desc_;
};

// Plain records (like a level's description) reflect themselves with
//   static void reflect(RecordBuilder<LevelInfo>& r);
template <class M>
  requires requires(RecordBuilder<M>& r) { M::reflect(r); }
struct TypeDescMaker<M> {
  static TypeDesc make() {
    TypeDesc d;
    d.kind = FieldKind::Record;
    d.name = M::kRecordName;
    RecordBuilder<M> builder(d);
    M::reflect(builder);
    return d;
  }
};

template <class M>
const TypeDesc* typeDescOf() {
  // Built on first use; component references read their target's name, which
  // registry().add has set by then.
  static const TypeDesc desc = [] {
    TypeDesc d = TypeDescMaker<M>::make();
    if constexpr (CanBeUnset<M>) d.isSet = [](const void* v) { return settingIsSet(*static_cast<const M*>(v)); };
    return d;
  }();
  return &desc;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    type_.fields.push_back({name, typeDescOf<M>(), [member](void* owner) -> void* {
                              return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
                            }});
    return *this;
  }
  template <Requirable M>
  TypeBuilder& field(const char* name, M T::*member, Required required) {
    field(name, member);
    type_.fields.back().require(required);
    return *this;
  }
  TypeBuilder& op(const char* name, void (T::*fn)()) {
    type_.operations.push_back(
        {name, false, [fn](Component& c, std::string_view) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& op(const char* name, void (T::*fn)(std::string_view)) {
    type_.operations.push_back(
        {name, true, [fn](Component& c, std::string_view arg) { (static_cast<T&>(c).*fn)(arg); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

class Registry {
 public:
  template <class T>
  ComponentType& add(const char* name) {
    ComponentTypeName<T>::value = name;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->framePhases = framePhasesOf<T>();
    ComponentType* raw = type.get();
    type->create = [raw] { return stamp(std::unique_ptr<Component>(new T()), raw); };
    type->clone = [raw](const Component& c) {
      return stamp(std::unique_ptr<Component>(new T(static_cast<const T&>(c))), raw);
    };
    TypeBuilder<T> builder(*type);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    ComponentType& ref = *type;
    byName_[type->name] = std::move(type);
    order_.push_back(&ref);
    return ref;
  }

  const ComponentType* find(std::string_view name) const;
  const std::vector<const ComponentType*>& types() const { return order_; }
  template <class T>
  const ComponentType& ensure() {
    if (!ComponentTypeName<T>::value.empty()) {
      if (const ComponentType* t = find(ComponentTypeName<T>::value)) return *t;
    }
    return add<T>(typeid(T).name());
  }

 private:
  static std::unique_ptr<Component> stamp(std::unique_ptr<Component> c, const ComponentType* type);

  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::vector<const ComponentType*> order_;
};

Registry& registry();

// Adds "key is not set" (with "[i]" and ".field" for entries of arrays and
// records) for every required setting `component` leaves unset.
void findUnsetSettings(const Component& component, std::vector<std::string>& problems);

}  // namespace rw
