#pragma once
// The shading models a material can use.

namespace engine {

enum class ShaderKind {
    Lit,    ///< ambient + directional + point lights per pixel, plus emission (lamps glow)
    Unlit,  ///< colour times main texture, plus emission (screen quad, HUD, text)
};

}  // namespace engine
