#pragma once
// The six graphics quality levels the settings screen steps through. Each has a name (also the text key
// shown for it) and an anti-aliasing sample count that off-screen targets use.

#include <string>

namespace engine {

class QualitySettings {
public:
    /// Number of levels (6).
    static int Count();
    /// Name of level i (0..5): "QUALITY_VERY_LOW" .. "QUALITY_ULTRA"; "" outside the range.
    static const std::string& Name(int i);
    /// Anti-aliasing samples of level i: 0, 0, 0, 2, 4, 8 (0 = none); 0 outside the range.
    static int AntiAliasing(int i);
    /// The current level (2 at start).
    static int Current();
    /// Switches to level i (clamped to 0..5). applyExpensiveChanges also remakes what depends on the
    /// level at once; the game's render targets follow through their own resolution step.
    static void Set(int i, bool applyExpensiveChanges);
};

}  // namespace engine
