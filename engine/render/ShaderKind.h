#pragma once
// The shading models a material can use.

namespace engine {

enum class ShaderKind {
    Lit,        ///< ambient + directional + point lights per pixel, plus emission (lamps glow)
    Unlit,      ///< colour times main texture, plus emission (screen quad, HUD, text)
    DotMatrix,  ///< unlit; each texel of the main texture shows as a round glowing dot (score display)
};

}  // namespace engine
