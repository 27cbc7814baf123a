#pragma once
// What the game asks of the operating system: the system language, a stable per-install device id,
// keeping the screen awake and quitting. Called by the game; the frame runner reads QuitRequested().

#include <string>

namespace engine {

class Platform {
public:
    /// Lower-case ISO 639-1 code of the user's preferred language ("pl", "en", ...); "en" when unknown.
    /// Order: OverrideSystemLanguage(), then env KORVANE_LANGUAGE, then the system's locale list.
    static std::string SystemLanguage();
    /// Forces SystemLanguage() (tests); an empty code removes the override.
    static void OverrideSystemLanguage(const std::string& code);
    /// 32 lower-case hex digits (128 random bits) made on first call and kept in the data directory.
    static std::string DeviceUniqueIdentifier();
    /// Keeps the display from dimming while true (the screen saver is off).
    static void KeepScreenAwake(bool awake);
    /// Whether KeepScreenAwake(true) is in force.
    static bool ScreenKeptAwake();
    /// Asks the app to end after the current frame.
    static void Quit();
    /// True once Quit() was called or the window was closed.
    static bool QuitRequested();
    /// Clears a quit request (tests, a new run in the same process).
    static void ResetQuit();
};

}  // namespace engine
