#pragma once
// The ranges and formulas of the player's settings: volumes in percent and their mixer level in
// decibels, the off-screen resolution in percent of the screen, the target frame rate and the
// quality level index. Game's Set... and Change... operations apply them.

#include <cstdint>

class SettingsLimits {
public:
    static constexpr int MIN_VOLUME = 0, MAX_VOLUME = 100;           ///< percent
    static constexpr int MIN_RESOLUTION = 30, MAX_RESOLUTION = 100;  ///< percent of the screen
    static constexpr int MIN_FRAME_RATE = 30, MAX_FRAME_RATE = 60;   ///< frames per second

    static int ClampVolume(int percent);
    /// The mixer level in decibels for a volume in percent: 20 ln(0.001 + 0.999 v / 100), 0 at 100 %.
    static float VolumeDecibels(int percent);
    static int ClampResolution(int percent);
    /// 60 above 60, 30 at 30 or below.
    static int LimitFrameRate(int framesPerSecond);
    /// 0 for a negative level, else at most the last index of levelCount levels.
    static int ClampQualityLevel(int level, int levelCount);
    /// A screen side in pixels scaled by the resolution percentage, cut to whole pixels.
    static int ScaledSide(float nativePixels, int percent);
};
