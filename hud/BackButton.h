#pragma once
// The close/back button of a menu screen, top right, one per screen. The current one also answers
// the device's back key and, when marked so in the scene, the loss of the app's focus. A press plays
// its press animation, which reports to the controller (Game::ButtonReleased and ButtonPressed), and
// its go-out animation reports Game::ButtonOut; its clips make it the back-key listener and cancel it.

#include <cstdint>

#include "hud/AnimatedWidget.h"

class BackButton : public AnimatedWidget {
public:
    enum ID : std::int32_t {
        UNDEFINED = 0,
        QUIT_APP = 1,
        CLOSE_ABOUT = 2,
        CLOSE_TUTORIAL = 3,
        PAUSE_GAME = 4,
        CLOSE_SETTINGS = 5,
        CLOSE_LANG_SETTINGS = 6,
        CLOSE_SOUND_SETTINGS = 7,
        CLOSE_GRAPHICS_SETTINGS = 8,
        CLOSE_HIGHSCORES = 9,
        CLOSE_PRIVACY_POLICY = 12,
    };

    ID id = UNDEFINED;  ///< scene
    /// Pressed when the app loses focus while it is the back-key listener (scene-set).
    bool pressOnFocusLost = false;
    /// A press is under way and its reports are still due.
    bool fireEvents = false;

    /// Adds itself to the HUD's visible widgets and comes in.
    void GoIn() override;
    void GoOut() override;
    bool PointerReleased(const engine::RaycastHit& hit) override;
    /// The press started by the back key or the loss of focus: no hit test, no click sound.
    void EscapeKeyDown();
    /// Makes this button the HUD's back-key listener (called by its clips).
    void SetEscapeKeyListener();
    /// Clears the HUD's back-key listener, whichever button it is (called by its clips).
    void CancelEscapeKeyListener();
    /// Called by the press animation.
    void ReleasedEvents();
    void FirePressedEvents();
    /// Called by the go-out animation.
    void FireOutEvents();

private:
    void Press();
};
