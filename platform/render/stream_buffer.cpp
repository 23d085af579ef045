#include "platform/render/stream_buffer.h"

#include <algorithm>

namespace rw::render {

StreamBuffer::~StreamBuffer() {
  for (const Slot& slot : slots_)
    if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
}

void StreamBuffer::write(const void* data, size_t bytes) {
  current_ = (current_ + 1) % kSlots;
  Slot& slot = slots_[current_];
  if (!slot.buffer) glGenBuffers(1, &slot.buffer);
  glBindBuffer(target_, slot.buffer);
  if (bytes > slot.capacity) {
    // Grows by half again, so a slowly growing load does not reallocate every frame.
    slot.capacity = std::max(bytes, slot.capacity + slot.capacity / 2);
    glBufferData(target_, GLsizeiptr(slot.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target_, 0, GLsizeiptr(bytes), data);
}

}  // namespace rw::render
