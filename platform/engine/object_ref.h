#pragma once
// Weak handles to scene objects and to the components they carry. A handle
// holds a slot index and the slot's generation, so a handle to a destroyed
// object reads as empty instead of dangling.

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

class GameObject;

struct ObjectRef {
  uint32_t index = 0;  // 0 is never a live slot, so a default handle is empty
  uint32_t generation = 0;

  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef&) const = default;
};

// A reference to the component of type T on an object; resolves through the
// object, so it is as weak as the object handle.
template <class T>
struct CompRef {
  ObjectRef object;

  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

// An audio clip named by its file stem under content/sounds/.
struct ClipRef {
  std::string_view view() const { return name; }
  bool empty() const { return name.empty(); }
  std::string name;
};

}  // namespace rw
