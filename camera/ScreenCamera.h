#pragma once
// Puts the main camera's off-screen picture on the screen: a camera that sees one quad stretched over
// its whole view. Laid out again by the controller whenever the screen size changes.

#include "engine/core/Component.h"

class ScreenCamera : public engine::Component {
public:
    /// Fits the quad to the view.
    void DoLayout();
};
