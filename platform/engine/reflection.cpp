/*
 * Looks up component types, settings and operations by name, and walks a component's settings
 * through their type descriptors to report required ones left unset.
 */
#include "platform/engine/reflection.h"

#include "platform/engine/component.h"

namespace rw {

const FieldDesc* ComponentType::field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const OperationDesc* ComponentType::operation(std::string_view opName) const {
  for (const auto& o : operations) {
    if (o.name == opName) return &o;
  }
  return nullptr;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

// Both create and clone pass their new component through here, so it knows its type() before
// anyone else sees it.
std::unique_ptr<Component> Registry::stamp(std::unique_ptr<Component> c, const ComponentType* type) {
  c->type_ = type;
  return c;
}

namespace {

// An array hands its own required flag down to its entries, while a record's fields each use their
// own. The path grows on the way down: field "clip" in entry 2 of "sounds" is reported as
// "sounds[2].clip".
void findUnset(const TypeDesc& type, void* address, bool required, const char* why, const std::string& where,
               std::vector<std::string>& problems) {
  if (required && type.isSet && !type.isSet(address)) {
    problems.push_back(where + " is not set" + (why ? std::string(": ") + why : std::string()));
    return;
  }
  if (type.kind == FieldKind::Array) {
    for (size_t i = 0; i < type.size(address); ++i)
      findUnset(*type.element, type.at(address, i), required, why, where + "[" + std::to_string(i) + "]", problems);
  } else if (type.kind == FieldKind::Record) {
    for (const FieldDesc& f : type.fields)
      findUnset(*f.type, f.address(address), f.required, f.whyRequired, where + "." + f.name, problems);
  }
}

}  // namespace

void findUnsetSettings(const Component& component, std::vector<std::string>& problems) {
  // The walk only reads; the field table hands out mutable addresses for the loader.
  void* owner = const_cast<Component*>(&component);
  // The address functions cast the owner back from Component*, so owner must have been made from
  // exactly that pointer type.
  for (const FieldDesc& f : component.type().fields)
    findUnset(*f.type, f.address(owner), f.required, f.whyRequired, f.name, problems);
}

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace rw
