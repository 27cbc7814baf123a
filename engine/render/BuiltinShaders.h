#pragma once
// The engine's shader programs, built once per GL context on first use by the render pipeline.

#include "engine/render/ShaderKind.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class BuiltinShaders {
public:
    /// Most directional lights a lit draw uses.
    static constexpr int MAX_DIRECTIONAL_LIGHTS = 2;
    /// Most point lights a lit draw uses (the nearest to the camera win).
    static constexpr int MAX_POINT_LIGHTS = 8;

    /// The program of a kind for the current context; none when it failed to build (logged once).
    static ShaderProgram* Get(ShaderKind kind);
};

}  // namespace engine
