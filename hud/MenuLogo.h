#pragma once
// An animated logo of the menus (the game's title logo, the pinball logo, the maker's logo).

#include "hud/HudComponent.h"

namespace engine {
class Animator;
}

class MenuLogo : public HudComponent {
public:
    static int PARAM_STATE;                ///< hash of "state"
    engine::Animator* animator = nullptr;  ///< on the widget's own object

    /// Starts out of view with its animator.
    void Awake() override;
    /// Adds itself to the HUD's visible widgets and comes in.
    void GoIn() override;
    void GoOut() override;
};
