#pragma once
// The size of the screen (the window's drawable area) in pixels. Set by the window each frame,
// or by the frame runner in headless mode; read by the game, the input mapping and the cameras.

namespace engine {

class Screen {
public:
    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// Records the size (the window, headless runs and tests).
    static void SetSize(int width, int height);
};

}  // namespace engine
