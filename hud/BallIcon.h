#pragma once
// One of the four icons of the balls left, top left of the screen.

#include <memory>

#include "hud/HudComponent.h"
#include "hud/WidgetAnimator.h"

class BallIcon : public HudComponent {
public:
    static int PARAM_STATE;  ///< hash of "state"
    std::unique_ptr<WidgetAnimator> animator;

    /// Starts out of view with its animator.
    void Awake() override;
    /// Adds itself to the HUD's visible widgets and comes in.
    void GoIn() override;
    void GoOut() override;
};
