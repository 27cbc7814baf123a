// The menus on the real table scene with a keyboard or a gamepad only: the focus shows with the first
// key, moves by the buttons' places on the screen, presses like a tap, follows the screens, hides with
// a pointer tap, works the nickname dialog, and leaves the play keys alone in play.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/MenuFocus.h"
#include "hud/MenuTitle.h"
#include "hud/RoundButton.h"
#include "table/Pusher.h"
#include "tests/game/TableSceneFixture.h"

namespace {

using engine::Key;

// The start-of-game sequence: one second to the opening view, then the camera timeline (3.2 s).
constexpr int START_OF_GAME_FRAMES = 270;
constexpr int SCREEN_CHANGE_FRAMES = 45;  // a press, the old screen out and the next one in

class MenuKeys : public TableScene {
protected:
    Game& StartAtMainMenu() {
        Game& game = StartTable();
        RunFrames(150);  // the warm-up: the main menu is in
        EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
        return game;
    }

    // A key down for a frame and up again, then frames for what it set off.
    void Press(Key key, int frames = 2) {
        engine::Input::KeyDown(key);
        RunFrames(1);
        engine::Input::KeyUp(key);
        RunFrames(frames);
    }

    static engine::Object* Focused() { return Hud::instance->menuFocus->Focused(); }
    static engine::Object* Of(HudComponent* widget) { return &widget->GetObject(); }

    // Whether the object's renderer carries the focus glow.
    static bool Glows(const engine::Object& object) {
        engine::Color glow;
        return object.RequireComponent<engine::MeshRenderer>().GetPropertyBlock().TryGetColor(
                   "_EmissionColor", glow) &&
               glow == MenuFocus::GLOW;
    }
};

TEST_F(MenuKeys, ArrowsAndEnterAloneStartAGameAndPlayKeepsItsKeys) {
    Game& game = StartAtMainMenu();
    Hud& hud = *Hud::instance;
    EXPECT_EQ(Focused(), nullptr) << "hidden until a key is used";

    Press(Key::Down);  // the first key shows the focus on the top button
    EXPECT_EQ(Focused(), Of(hud.playButton));
    EXPECT_TRUE(Glows(*Of(hud.playButton)));
    Press(Key::Down);
    EXPECT_EQ(Focused(), Of(hud.settingsButton));
    EXPECT_FALSE(Glows(*Of(hud.playButton)));
    EXPECT_TRUE(Glows(*Of(hud.settingsButton)));
    Press(Key::Down);  // "resume" is off without a saved game: skipped
    EXPECT_EQ(Focused(), Of(hud.tutorialButton));
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(Focused(), Of(hud.playButton));
    Press(Key::Up);  // up from the top row: the back button, top right
    EXPECT_EQ(Focused(), Of(hud.backButtonQuitApp));
    Press(Key::Up);  // and round to the bottom
    EXPECT_EQ(Focused(), Of(hud.aboutButton));
    Press(Key::Down);
    Press(Key::Down);
    ASSERT_EQ(Focused(), Of(hud.playButton));

    // Enter presses Play as a tap does: its click, its press, and the consent dialog of a first run.
    engine::Input::KeyDown(Key::Return);
    RunFrames(1);
    EXPECT_TRUE(hud.buttonPressedSpeaker->IsPlaying());
    EXPECT_TRUE(hud.inputPaused) << "the press animation runs";
    engine::Input::KeyUp(Key::Return);
    RunFrames(SCREEN_CHANGE_FRAMES);
    EXPECT_EQ(hud.title->title, MenuTitle::PRIVACY_POLICY);
    EXPECT_EQ(Focused(), Of(hud.privacyPolicyAgreeButton)) << "the next screen's top button";
    EXPECT_FALSE(Glows(*Of(hud.playButton)));

    Press(Key::Space, START_OF_GAME_FRAMES);  // Space confirms as well: agree, and the game starts
    ASSERT_EQ(Game::StateName(game.state), std::string("STATE_PLAY"));
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Glows(*Of(hud.privacyPolicyAgreeButton)));

    // In play Return is the plunger again, and the arrows do nothing.
    engine::Input::KeyDown(Key::Return);
    RunFrames(5);
    EXPECT_TRUE(game.pusher->touch);
    Press(Key::Down);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(hud.inputPaused);
    engine::Input::KeyUp(Key::Return);
    RunFrames(2);
    EXPECT_FALSE(game.pusher->touch);
    EXPECT_EQ(Game::StateName(game.state), std::string("STATE_PLAY"));

    // Escape pauses; the pause menu has the focus at once (keys are in use), Enter continues.
    Press(Key::Escape, SCREEN_CHANGE_FRAMES);
    ASSERT_EQ(Game::StateName(game.state), std::string("STATE_PAUSED"));
    EXPECT_EQ(Focused(), Of(hud.continueGameButton));
    Press(Key::Return, SCREEN_CHANGE_FRAMES);
    EXPECT_NE(game.state, Game::STATE_PAUSED);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Glows(*Of(hud.continueGameButton)));
}

TEST_F(MenuKeys, AGamepadOpensTheSettingsChangesAVolumeAndComesBackAndATapHidesTheFocus) {
    Game& game = StartAtMainMenu();
    Hud& hud = *Hud::instance;
    Press(Key::DpadDown);
    Press(Key::DpadDown);
    ASSERT_EQ(Focused(), Of(hud.settingsButton));
    Press(Key::PadNudge, SCREEN_CHANGE_FRAMES);  // A
    ASSERT_EQ(hud.title->title, MenuTitle::SETTINGS);
    EXPECT_EQ(Focused(), Of(hud.languageButton));

    Press(Key::DpadDown);
    Press(Key::DpadDown);
    ASSERT_EQ(Focused(), Of(hud.soundButton));
    Press(Key::PadNudge, SCREEN_CHANGE_FRAMES);
    ASSERT_EQ(hud.title->title, MenuTitle::SOUND);
    // The top row is the music volume's − value +: the focus starts on −, right goes to +.
    EXPECT_EQ(Focused(), Of(hud.musicVolumeButton->minusButton));
    Press(Key::DpadRight);
    ASSERT_EQ(Focused(), Of(hud.musicVolumeButton->plusButton));
    const int volume = game.musicVolume;
    Press(Key::PadNudge, 20);
    EXPECT_GT(game.musicVolume, volume);
    EXPECT_EQ(Focused(), Of(hud.musicVolumeButton->plusButton)) << "the screen stays, so does the focus";
    Press(Key::DpadDown);
    EXPECT_EQ(Focused(), Of(hud.sfxVolumeButton->plusButton)) << "the next row, the button below";
    Press(Key::DpadRight);
    EXPECT_EQ(Focused(), Of(hud.sfxVolumeButton->minusButton)) << "round to the row's other end";

    Press(Key::PadBack, SCREEN_CHANGE_FRAMES);  // B: back to the settings, then to the main menu
    EXPECT_EQ(hud.title->title, MenuTitle::SETTINGS);
    Press(Key::PadBack, SCREEN_CHANGE_FRAMES);
    EXPECT_EQ(hud.title->title, MenuTitle::MAIN_MENU);
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    EXPECT_EQ(Focused(), Of(hud.playButton));

    // A tap beside the buttons hides the focus and its glow; the next key brings it back.
    engine::Input::PointerDown(3, 20.0f, 200.0f);
    RunFrames(1);
    engine::Input::PointerUp(3);
    RunFrames(1);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Glows(*Of(hud.playButton)));
    Press(Key::DpadUp);
    EXPECT_EQ(Focused(), Of(hud.playButton));

    // A held direction steps on after a pause, then at its pace: settings, (resume is off) tutorial,
    // highscores in 38 frames.
    engine::Input::KeyDown(Key::DpadDown);
    RunFrames(38);
    engine::Input::KeyUp(Key::DpadDown);
    RunFrames(30);
    EXPECT_EQ(Focused(), Of(hud.highscoresButton));
}

TEST_F(MenuKeys, TheNicknameDialogTakesTypingAndItsButtonsTakeThePad) {
    Game& game = StartAtMainMenu();
    Hud& hud = *Hud::instance;
    InputBox& box = *hud.inputBox;
    auto open = [&](const std::string& nick) {
        game.state = Game::STATE_GET_NICK;
        box.Show("Your score", "4 200", nick, "nickname", "OK", "Cancel");
        RunFrames(1);
    };

    // Typing, Space included, edits the field: no key presses a dialog button.
    open("Ala");
    Press(Key::DpadDown);
    ASSERT_EQ(Focused(), box.OkButton());
    EXPECT_TRUE(Glows(*box.OkButton()));
    engine::TextInput::Typed(" B");
    engine::Input::KeyDown(Key::Space);
    RunFrames(1);
    engine::Input::KeyUp(Key::Space);
    RunFrames(1);
    EXPECT_TRUE(box.IsShown());
    EXPECT_EQ(box.GetText(), "Ala B");

    // B cancels; the main menu comes back with the focus on its top button.
    Press(Key::PadBack, SCREEN_CHANGE_FRAMES);
    EXPECT_FALSE(box.IsShown());
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    EXPECT_EQ(Focused(), Of(hud.playButton));
    EXPECT_FALSE(Glows(*box.OkButton()));

    // With the previous nickname, A on OK submits it.
    open("Ala");
    EXPECT_EQ(Focused(), box.OkButton());
    Press(Key::DpadRight);
    EXPECT_EQ(Focused(), box.CancelButton());
    Press(Key::DpadLeft);
    Press(Key::PadNudge);
    EXPECT_FALSE(box.IsShown());
    EXPECT_EQ(game.userNick, "Ala");
    EXPECT_NE(game.state, Game::STATE_GET_NICK);
}

}  // namespace
