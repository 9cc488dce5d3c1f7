#pragma once
// OpenGL for the renderer. The desktop draws with OpenGL 3.3 core through
// libepoxy, which loads every entry point on first use; the browser build with
// WebGL 2, which is OpenGL ES 3.0. The shaders are written once in the common
// subset and start with kShaderPrelude.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline constexpr const char* kShaderPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline void setDepthRange(float nearest, float farthest) { glDepthRangef(nearest, farthest); }
#else
#include <epoxy/gl.h>
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
inline void setDepthRange(float nearest, float farthest) { glDepthRange(nearest, farthest); }
#endif
