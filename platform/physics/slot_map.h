#pragma once
// Generational slots behind the physics ids. Freed slots are reused last-in
// first-out, so two worlds fed the same calls hand out the same ids.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/handle.h"

namespace rw::physics {

template <class T, class Tag>
class SlotMap {
 public:
  using Id = Handle<Tag>;

  Id insert(std::unique_ptr<T> value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].value = std::move(value);
    return {index, slots_[index].generation};
  }

  T* get(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.value.get() : nullptr;
  }

  // Hands the value back to the caller, who decides when it dies.
  std::unique_ptr<T> erase(Id id) {
    if (!get(id)) return nullptr;
    Slot& slot = slots_[id.index];
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    free_.push_back(id.index);
    return std::move(slot.value);
  }

  // Visits live values in slot order.
  template <class F>
  void forEach(F&& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.value) visit(*slot.value);
    }
  }

  // Visits live (id, value) pairs in slot order.
  template <class F>
  void forEachWithId(F&& visit) const {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) visit(Id{i, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace rw::physics
