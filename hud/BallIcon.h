#pragma once
// One of the four icons of the balls left.

#include "hud/HudComponent.h"

class BallIcon : public HudComponent {
public:
    /// Adds itself to the HUD's visible widgets and comes in.
    void GoIn() override;
    void GoOut() override;
};
