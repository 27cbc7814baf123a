#pragma once
// How the frame runner runs: with a window or headless, on the wall clock or a fixed frame time, and
// for how long. The app fills it from its command line; tests set it directly.

#include <string>

namespace engine {

struct ApplicationOptions {
    bool headless = false;           ///< no window, no GL, no audio device (logic tests, servers)
    bool fixedFrameTime = false;     ///< every frame lasts frameTime (deterministic runs)
    float frameTime = 1.0f / 30.0f;  ///< seconds per frame when fixedFrameTime
    int width = 720;                 ///< window (or headless screen) width, pixels
    int height = 1280;               ///< window (or headless screen) height, pixels
    long long maxFrames = 0;         ///< stop after this many frames (0 = no limit)
    double maxSeconds = 0;           ///< stop after this much game time, seconds (0 = no limit)
    bool vsync = false;              ///< wait for the display (else the runner paces frames itself)
    std::string title = "Korvane Pinball";
    std::string audioDevice;  ///< OpenAL device name (empty: the default one)
};

}  // namespace engine
