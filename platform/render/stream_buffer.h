#pragma once
// A GL buffer written anew every frame. It keeps a few buffers and writes
// into the one the oldest frame used: writing into a buffer that a frame
// still being drawn reads would wait for that frame, and fresh storage
// every frame costs the driver an allocation (and page faults) per frame.
//
// Needs the window's GL context current for every call and the destructor.

#include <array>
#include <cstddef>

#include "platform/render/gl.h"

namespace rw::render {

class StreamBuffer {
 public:
  explicit StreamBuffer(GLenum target) : target_(target) {}
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Moves to the next buffer, binds it to the target and writes `bytes` from `data` at its start.
  void write(const void* data, size_t bytes);
  GLuint buffer() const { return slots_[current_].buffer; }

 private:
  static constexpr size_t kSlots = 3;  // frames in flight, with one to spare
  struct Slot {
    GLuint buffer = 0;
    size_t capacity = 0;
  };
  GLenum target_;
  std::array<Slot, kSlots> slots_{};
  size_t current_ = 0;
};

}  // namespace rw::render
