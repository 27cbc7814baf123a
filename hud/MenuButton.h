#pragma once
// A text button, label or value field of the menus. It reports its presses to the controller.

#include "hud/HudComponent.h"

class MenuButton : public HudComponent {
public:
    /// A disabled button is drawn grey and ignores presses.
    bool isEnabled = true;

    void SetEnabled(bool enabled) { isEnabled = enabled; }
    /// Adds itself to the HUD's visible widgets and comes in.
    /// Starts out of view.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
};
