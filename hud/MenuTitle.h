#pragma once
// The title of the current menu screen, painted from a localized key.

#include <cstdint>

#include "hud/HudComponent.h"

class MenuTitle : public HudComponent {
public:
    enum TITLE : std::int32_t {
        MAIN_MENU = 0,
        QUIT_MENU = 1,
        PAUSE_MENU = 2,
        ABOUT_MENU = 3,
        TUTORIAL = 4,
        SETTINGS = 5,
        LANGUAGE = 6,
        SOUND = 7,
        GRAPHICS = 8,
        WARNING = 9,
        WORLD_HIGHSCORES = 10,
        PRIVACY_POLICY = 12,
    };

    TITLE title = MAIN_MENU;

    /// title = t without a repaint.
    void SetTitle(TITLE t) { title = t; }
    /// title = t, then comes in.
    void GoIn(TITLE t);
    /// Adds itself to the HUD's visible widgets and comes in.
    /// Starts out of view.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
};
