#pragma once
// The title of the current menu screen, painted from a localized key into its own texture. The
// controller brings it in with the screen's title and the HUD's hide operations send it out.

#include <cstdint>
#include <string>

#include "hud/AnimatedWidget.h"

class LocalizedText;

class MenuTitle : public AnimatedWidget {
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
    /// Starts out of view with its animator and text service.
    void Awake() override;
    /// Adds itself to the HUD's visible widgets, repaints and comes in.
    void GoIn() override;
    /// The key of a title ("" above the last one).
    static const char* Key(std::int32_t t);
    /// The caption last painted.
    const std::string& PaintedCaption() const { return paintedCaption; }

private:
    void RenderText();

    LocalizedText* localizedText = nullptr;
    std::string paintedCaption;
};
