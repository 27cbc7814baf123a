#pragma once
// The browser's inputs that SDL does not translate: the device's motion (the page's devicemotion
// events) as accelerometer readings for the nudge, and the page's back navigation as the back key
// (korvane_back_key, called by the page's script). The frame runner opens it with the window; on
// the desktop it does nothing.

namespace engine {

class BrowserInput {
public:
    /// Starts listening to the device's motion (in the browser build).
    static void Open();
};

}  // namespace engine
