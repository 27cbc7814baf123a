#pragma once
// A text button, label or value field of the menus. Its caption comes from a localized key or a free
// text and is painted into its own texture by the text renderer. A press plays its press animation,
// which reports to the controller (Game::ButtonPressed early, Game::ButtonOut once the button has
// gone); a value field brings its + and − round buttons in and out with itself.

#include <cstdint>
#include <string>

#include "engine/math/Types.h"
#include "hud/AnimatedWidget.h"

class LocalizedText;
class RoundButton;

class MenuButton : public AnimatedWidget {
public:
    enum ID : std::int32_t {
        UNDEFINED = 0,
        PLAY = 1,
        SETTINGS = 2,
        RESUME = 3,
        TUTORIAL = 4,
        HIGHSCORES = 5,
        HIGHSCORES_RETRY = 6,
        HIGHSCORES_REFRESH = 7,
        HIGHSCORES_OK = 8,
        ABOUT = 9,
        DELETE_SAVED_GAME_YES = 10,
        DELETE_SAVED_GAME_NO = 11,
        QUIT_APP_YES = 12,
        QUIT_APP_NO = 13,
        CONTINUE_GAME = 14,
        EXIT_GAME = 15,
        LANGUAGE = 16,
        LANG_EN = 17,
        LANG_PL = 18,
        GRAPHICS = 19,
        SOUND = 20,
        PRIVACY_POLICY_AGREE = 26,
        PRIVACY_POLICY_DISAGREE = 27,
        PRIVACY_POLICY = 28,
        PRIVACY_POLICY_YES = 29,
        PRIVACY_POLICY_NO = 30,
    };
    enum class TEXT : std::int32_t {
        FREE_TEXT = 0,
        PLAY = 1,
        SETTINGS = 2,
        RESUME = 3,
        TUTORIAL = 4,
        HIGHSCORES = 5,
        ABOUT = 6,
        EXIT = 7,
        YES = 8,
        NO = 9,
        LANGUAGE = 10,
        GRAPHICS = 11,
        SOUND = 12,
        LANG_EN = 13,
        LANG_PL = 14,
        MUSIC = 15,
        SFX = 16,
        QUALITY = 17,
        RESOLUTION = 18,
        FRAME_RATE = 19,
        RETRY = 20,
        REFRESH = 21,
        OK = 22,
        PRIVACY_POLICY = 27,
        YES_SELECTED = 28,
        NO_SELECTED = 29,
    };
    enum TYPE : std::int32_t { BUTTON = 0, NON_CLICKABLE_BUTTON = 1, LABEL = 2 };

    static const engine::Color bc;          ///< button background, half-transparent black
    static const engine::Color lbc;         ///< label background, transparent
    static const engine::Color tcEnabled;   ///< caption colour
    static const engine::Color tcDisabled;  ///< caption colour of a disabled button
    static const engine::Color oc;          ///< outline colour

    bool isEnabled = true;
    ID id = UNDEFINED;            ///< scene
    TYPE type = BUTTON;           ///< scene ("buttonType")
    TEXT text = TEXT::FREE_TEXT;  ///< scene
    bool fireEvents = false;
    std::string freeText;
    bool textData = false;  ///< the choice mark of YES_SELECTED and NO_SELECTED

    /// Starts out of view with its animator and text service.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
    void SetEnabled(bool e) { isEnabled = e; }
    bool GetEnabled() const { return isEnabled; }
    void SetFreeText(const std::string& t, bool render);
    void SetTextData(bool data) { textData = data; }
    bool PointerReleased(const engine::RaycastHit& hit) override;
    /// Called by the press animation.
    void FirePressedEvents();
    /// Called by the go-out animation.
    void FireOutEvents();
    /// Repaints the caption (the HUD does it for the frame-rate label).
    void RenderText();

    /// The caption its text selects, in the current language.
    std::string Caption();
    /// The caption last painted and its colours.
    const std::string& PaintedCaption() const { return paintedCaption; }
    const engine::Color& PaintedTextColor() const { return paintedTextColor; }
    const engine::Color& PaintedBackground() const { return paintedBackground; }
    float PaintedOutline() const { return paintedOutline; }

    /// The + and − buttons carried by a value field (none on other buttons).
    RoundButton* plusButton = nullptr;
    RoundButton* minusButton = nullptr;

private:
    LocalizedText* localizedText = nullptr;
    std::string paintedCaption;
    engine::Color paintedTextColor{1.0f}, paintedBackground{0.0f};
    float paintedOutline = 0.0f;
};
