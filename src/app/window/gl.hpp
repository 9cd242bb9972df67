#pragma once
// OpenGL 3.3 core entry points: Mesa's libGL exports them, declared with GL_GLEXT_PROTOTYPES
// (set for this library by cmake/window.cmake).
#include <GL/gl.h>
#include <GL/glext.h>
