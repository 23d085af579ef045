#pragma once
// A member that a copy of its component does not take: the copy starts with
// a new, default value, as a copied object's working state starts over while
// its settings come along.

namespace rw {

template <class T>
class Fresh {
 public:
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) { return *this; }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace rw
