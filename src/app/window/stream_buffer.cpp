/*
 * Streams vertex data by moving to the next buffer on each upload and reallocating that one only
 * when the data outgrows it.
 */
#include "app/window/stream_buffer.hpp"

namespace sd {

StreamBuffer::StreamBuffer() {
  for (Buffer& b : buffers_) glGenBuffers(1, &b.id);
}

StreamBuffer::~StreamBuffer() {
  for (const Buffer& b : buffers_) glDeleteBuffers(1, &b.id);
}

void StreamBuffer::upload(const void* data, size_t bytes) {
  current_ = (current_ + 1) % buffers_.size();
  Buffer& b = buffers_[current_];
  glBindBuffer(GL_ARRAY_BUFFER, b.id);
  if (bytes > b.capacity) {
    // Half as much again in reserve: 1000 bytes allocate 1500.
    b.capacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace sd
