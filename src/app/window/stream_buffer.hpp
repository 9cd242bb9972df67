#pragma once
// A vertex buffer refilled every frame. It goes round three GL buffers, so a frame never waits
// for the GPU to finish reading an earlier one, and a buffer only grows: orphaning instead
// would take fresh storage (fresh pages, on a software rasteriser) every frame.
#include <array>
#include <cstddef>

#include "app/window/gl.hpp"

namespace sd {

class StreamBuffer {
 public:
  StreamBuffer();
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Fills the next buffer of the round and leaves it bound to GL_ARRAY_BUFFER.
  void upload(const void* data, size_t bytes);
  GLuint current() const { return buffers_[current_].id; }

 private:
  struct Buffer {
    GLuint id = 0;
    size_t capacity = 0;  // bytes
  };
  std::array<Buffer, 3> buffers_;
  size_t current_ = 0;
};

}  // namespace sd
