#pragma once
// A linked GLSL program. Compile and link errors are programming errors of the shaders
// shipped in the source; they are logged with the driver's message and the program stays 0.
#include "app/window/gl.hpp"

namespace sd {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  // Looked up once, at set-up: keep the result.
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace sd
