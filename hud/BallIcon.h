#pragma once
// One of the four icons of the balls left.

#include "hud/HudComponent.h"

class BallIcon : public HudComponent {
public:
    /// Adds itself to the HUD's visible widgets and comes in.
    /// Starts out of view.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
};
