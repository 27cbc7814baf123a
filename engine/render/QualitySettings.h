#pragma once
// The six graphics quality levels the settings screen steps through, cheapest first. Each has a name
// (also the text key shown for it) and what it spends on the picture: anti-aliasing samples of the
// off-screen image (the game's render targets follow through their own resolution step; the image's
// size is the resolution setting's), how many point lights light a surface, whether surfaces with a
// light map take the fixed lights from it, ball shadows, reflections,
// bloom, the largest texture side and whether the off-screen picture is stretched onto the screen
// filtered or pixel by pixel. The render pipeline and textures read the current level as they
// draw.

#include <string>

namespace engine {

struct QualityLevel {
    const char* name;
    int antiAliasing;    ///< samples per pixel of off-screen targets (0 = none)
    int pointLights;     ///< most point lights that light one surface
    int shadows;         ///< 0 none, 1 the key light casts the ball's shadow, 2 point lights too
    bool reflections;    ///< metal and gloss reflect the environment map
    bool bloom;          ///< bright pixels of cameras with bloom glow into their surroundings
    int maxTextureSize;  ///< larger textures are drawn from a halved copy, pixels
    bool lightMaps;      ///< surfaces with a light map take the fixed lights from it, no point lights
    bool smoothUpscale;  ///< the off-screen picture is stretched onto the screen filtered (off: nearest)
};

class QualitySettings {
public:
    /// Number of levels (6).
    static int Count();
    /// Level i (clamped to 0..5).
    static const QualityLevel& Level(int i);
    /// The current level's settings.
    static const QualityLevel& CurrentLevel() { return Level(Current()); }
    /// Name of level i (0..5): "QUALITY_VERY_LOW" .. "QUALITY_ULTRA"; "" outside the range.
    static const std::string& Name(int i);
    /// Anti-aliasing samples of level i: 0, 0, 0, 2, 4, 8 (0 = none); 0 outside the range.
    static int AntiAliasing(int i);
    /// The current level (2 at start).
    static int Current();
    /// Switches to level i (clamped to 0..5). applyExpensiveChanges also remakes what depends on the
    /// level at once (textures upload again at their new size on next use); the game's render targets
    /// follow through their own resolution step.
    static void Set(int i, bool applyExpensiveChanges);
    /// Counts level changes that remade textures (textures compare it with what they uploaded).
    static int Generation();
};

}  // namespace engine
