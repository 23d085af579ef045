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

std::unique_ptr<Component> Registry::stamp(std::unique_ptr<Component> c, const ComponentType* type) {
  c->type_ = type;
  return c;
}

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace rw
