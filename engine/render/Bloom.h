#pragma once
// Glow around bright pixels: the bright parts of a rendered target are taken at a quarter of its size,
// blurred, and added back onto it, so lit inserts, lamps and highlights shine into their surroundings.
// Cameras with bloom on call it after drawing into their render texture, when the quality level
// allows; its own small targets are made on first use and kept for the target's size.

namespace engine {

class RenderTexture;

class Bloom {
public:
    /// Part of a pixel's brightness (0..1 per channel) above which it glows.
    static constexpr float THRESHOLD = 0.8f;
    /// How strongly the glow is added back.
    static constexpr float STRENGTH = 0.75f;

    /// Adds the glow of target's bright pixels onto target (already resolved); false without GL.
    static bool Apply(RenderTexture& target);
};

}  // namespace engine
