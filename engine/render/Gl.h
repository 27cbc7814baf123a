#pragma once
// The one place that includes OpenGL ES 3.0 (desktop Mesa, phones and WebGL2 alike).

#include <GLES3/gl3.h>
