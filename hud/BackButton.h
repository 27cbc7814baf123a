#pragma once
// The close/back button of a menu screen, top right; the current one also answers the back key and,
// when marked so in the scene, the loss of the app's focus.

#include "hud/HudComponent.h"

class BackButton : public HudComponent {
public:
    /// Pressed when the app loses focus while it is the back-key listener (scene-set).
    bool pressOnFocusLost = false;
    /// A press is under way and its reports are still due.
    bool fireEvents = false;

    /// Adds itself to the HUD's visible widgets and comes in.
    /// Starts out of view.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
    /// The press started by the back key or the loss of focus.
    void EscapeKeyDown();
};
