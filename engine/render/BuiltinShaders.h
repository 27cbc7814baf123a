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

    /// Lit variant flags (LitVariant combines them with the point light count and shadow kind).
    static constexpr int METAL = 1 << 6;           ///< reflects (tinted by its colour)
    static constexpr int ENVIRONMENT = 1 << 7;     ///< metal reflects the environment map
    static constexpr int POINT_SPECULAR = 1 << 8;  ///< point lights make highlights on non-metal too
    static constexpr int PER_VERTEX = 1 << 9;      ///< lit at the vertices (no point lights, no reflections)
    static constexpr int LIGHT_MAP = 1 << 10;      ///< fixed lights from the light map, no point lights
    static constexpr int UNTEXTURED = 1 << 11;     ///< no main texture: the colour is used as it is

    /// The lit variant for up to pointLights point lights, shadows (0 none, 1 key light, 2 point lights
    /// too) and the flags; without point lights and reflections, the per-vertex one. lightMap takes the
    /// fixed lights from the surface's light map in place of the point lights; a surface without a
    /// texture samples none.
    static int LitVariant(int pointLights, int shadows, bool metal, bool environment, bool pointSpecular,
                          bool lightMap = false, bool textured = true);
    /// The program of a kind (and lit variant) for the current context; none when it failed to build
    /// (logged once).
    static ShaderProgram* Get(ShaderKind kind, int variant = 0);
};

}  // namespace engine
