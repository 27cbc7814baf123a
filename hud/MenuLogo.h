#pragma once
// An animated logo of the menus (the game's title logo, the pinball logo, the maker's logo).

#include "hud/HudComponent.h"

class MenuLogo : public HudComponent {
public:
    /// Starts out of view.
    void Awake() override;
    /// Adds itself to the HUD's visible widgets and comes in.
    void GoIn() override;
    void GoOut() override;
};
