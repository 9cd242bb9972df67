/*
 * Compiles a vertex and a fragment source and links them into one program. Linking is tried only
 * when both stages compiled, and each failure is logged with the driver's text. Zero means failure
 * throughout: compile returns it, and id_ keeps it or goes back to it, which is what valid()
 * tests.
 */
#include "app/window/gl_program.hpp"

#include <string>

#include "platform/core/log.hpp"

namespace sd {
namespace {

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[1024];
    glGetShaderInfoLog(s, sizeof message, nullptr, message);
    log::error("{} shader does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (vs && fs) {
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char message[1024];
      glGetProgramInfoLog(id_, sizeof message, nullptr, message);
      log::error("shader program does not link: {}", message);
      glDeleteProgram(id_);
      id_ = 0;
    }
  }
  // A linked program no longer needs its shader objects. Those still attached are only marked
  // here, and GL frees them together with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace sd
