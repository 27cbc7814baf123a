/*
 * Cuts requested settings to their allowed ranges and derives the mixer level and image size from
 * percentages.
 */
#include "persistence/SettingsLimits.h"

#include <algorithm>
#include <cmath>

int SettingsLimits::ClampVolume(int percent) {
    return std::clamp(percent, MIN_VOLUME, MAX_VOLUME);
}

float SettingsLimits::VolumeDecibels(int percent) {
    // The 0.001 keeps the logarithm finite at 0 %, where the result is about -138; 50 % gives
    // about -13.8.
    return static_cast<float>(20.0 * std::log(0.001 + 0.999 * ClampVolume(percent) / 100.0));
}

int SettingsLimits::ClampResolution(int percent) {
    return std::clamp(percent, MIN_RESOLUTION, MAX_RESOLUTION);
}

int SettingsLimits::LimitFrameRate(int framesPerSecond) {
    return std::clamp(framesPerSecond, MIN_FRAME_RATE, MAX_FRAME_RATE);
}

int SettingsLimits::ClampQualityLevel(int level, int levelCount) {
    if (level < 0) {
        return 0;
    }
    // The inner max makes an empty level list yield 0, not -1.
    return std::min(level, std::max(levelCount - 1, 0));
}

int SettingsLimits::ScaledSide(float nativePixels, int percent) {
    return static_cast<int>(nativePixels * static_cast<float>(percent) / 100.0f);
}
