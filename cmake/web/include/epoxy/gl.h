// The web build's GL header: the browser's WebGL2 is OpenGL ES 3.0, whose functions emscripten links
// directly, so the loader the desktop build includes here is not needed. Only the web build has this folder
// on its include path.
#pragma once

#include <GLES3/gl3.h>
