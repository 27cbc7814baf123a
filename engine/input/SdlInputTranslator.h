#pragma once
// Turns SDL events into Input's raw events: the mouse and touch screens into touches, the game's keys
// and gamepad buttons into key touches, nudges and the back key, the arrow keys, the D-pad and the left
// stick into the menu's direction keys, sensors into accelerometer readings, window focus and quit.
// The frame runner feeds it every polled event.

union SDL_Event;

namespace engine {

class SdlInputTranslator {
public:
    /// Opens the gamepads and accelerometers present now (later ones are opened as they arrive).
    static void OpenDevices();
    /// Closes every opened gamepad and sensor.
    static void CloseDevices();
    /// Handles one event; window size in SDL's window units, drawable size in pixels.
    static void Handle(const SDL_Event& event, int windowWidth, int windowHeight, int pixelWidth,
                       int pixelHeight);
};

}  // namespace engine
