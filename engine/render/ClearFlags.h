#pragma once
// What a camera clears before it draws.

namespace engine {

enum class ClearFlags {
    SolidColor,  ///< colour (to the background colour) and depth
    DepthOnly,   ///< depth only: draws over what an earlier camera left (the HUD over the table)
    Nothing,     ///< neither
};

}  // namespace engine
