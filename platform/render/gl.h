#pragma once
// The one place that pulls in OpenGL. Desktop builds call the core entry points
// that Mesa's libGL exports; a GLES 3.0 build swaps this header for <GLES3/gl3.h>
// and the shader header for "#version 300 es" (see shader_program.cpp).

#if defined(RW_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
