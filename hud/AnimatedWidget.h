#pragma once
// Base of the menu widgets (menu, round and back buttons, titles, logos, ball icons). Each animates
// through an animator on its own object, whose clips (assets/anim/hud) show and hide the widget and
// call it back by name; the widget tells it what to play through the int parameter "state". A widget
// starts out of view. By default going in adds it to the HUD's visible widgets and sets "state" 1,
// going out sets 2 (titles, logos, ball icons); the buttons override what differs.

#include "hud/HudComponent.h"

namespace engine {
class Animator;
}

class AnimatedWidget : public HudComponent {
public:
    static int PARAM_STATE;                ///< hash of "state"
    engine::Animator* animator = nullptr;  ///< on the widget's own object

    /// Hides the widget and finds its animator.
    void Awake() override;
    /// Adds itself to the HUD's visible widgets and comes in ("state" 1).
    void GoIn() override;
    /// Goes out ("state" 2).
    void GoOut() override;

protected:
    void SetState(int value);
};
