// The nickname dialog on the real table scene, driven as a player does: typed UTF-8 text, Backspace,
// Enter, Escape, a tap on OK, and the controller's checks of what was typed.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/render/Camera.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "tests/game/TableSceneFixture.h"
#include "text/LocalizedText.h"

namespace {

// Plays the dialog through engine::TextInput and engine::Input instead of calling the box's
// handlers, so the box and the controller are tested together. Open puts the game in the nickname
// state and shows the box; Key and Type each send one event and run one frame, in which the scene
// handles it. The tests then read the box's text and error, and the nickname and state the
// controller is left with.
class NicknameBox : public TableScene {
protected:
    InputBox& Open(Game& game, const std::string& nick) {
        InputBox& box = *Hud::instance->inputBox;
        game.state = Game::STATE_GET_NICK;
        box.Show("Your score", "4 200", nick, "nickname", "OK", "Cancel");
        return box;
    }
    void Key(engine::TextInput::Kind kind) {
        engine::TextInput::Key(kind);
        RunFrames(1);
    }
    void Type(const std::string& text) {
        engine::TextInput::Typed(text);
        RunFrames(1);
    }
};

TEST_F(NicknameBox, TypingEditsTheFieldAndCountsUserPerceivedCharacters) {
    Game& game = StartTable();
    // 150 frames are 2.5 s, past the arrival of the main menu 2 s after start-up, so that change
    // cannot come after Open has set its own state.
    RunFrames(150);
    InputBox& box = Open(game, "Ala");
    EXPECT_TRUE(box.IsShown());
    EXPECT_TRUE(Hud::instance->inputPaused);
    EXPECT_EQ(box.GetText(), "Ala");
    EXPECT_EQ(box.error, "");

    Type("żółw\n");  // a paste's line break is dropped
    EXPECT_EQ(box.GetText(), "Alażółw");
    Key(engine::TextInput::Kind::Backspace);
    // Two Backspaces take off "w" and "ł", three bytes of UTF-8 in all, since "ł" alone is two.
    Key(engine::TextInput::Kind::Backspace);
    EXPECT_EQ(box.GetText(), "Alażó");
    box.SetText("");
    Type("e\xCC\x81");  // e + combining acute: one character, one Backspace removes both
    EXPECT_EQ(box.GetNumberOfUnicodeChars(), 1);
    Key(engine::TextInput::Kind::Backspace);
    EXPECT_EQ(box.GetText(), "");

    std::string accented;
    for (int i = 0; i < 32; ++i) {
        accented += "e\xCC\x81";
    }
    box.SetText(accented);
    EXPECT_EQ(box.GetNumberOfUnicodeChars(), 32);  // 64 UTF-16 code units
}

TEST_F(NicknameBox, TheControllerRefusesBadNicknamesAndKeepsAGoodOne) {
    Game& game = StartTable();
    RunFrames(150);
    LocalizedText& texts = *Hud::instance->localizedText;
    InputBox& box = Open(game, "");

    box.SetText(std::string(33, 'a'));
    Key(engine::TextInput::Kind::Enter);
    EXPECT_TRUE(box.IsShown());
    EXPECT_EQ(box.error, texts.Get("TEXT_TOO_LONG"));
    // The refusal also empties the field, which the tap below relies on.
    EXPECT_EQ(box.GetText(), "");

    // A tap on OK with nothing typed.
    const engine::Vector3 ok = Hud::instance->hudCamera->WorldToScreenPoint(
        box.GetObject().FindRequired("OkButton").GetTransform().Position());
    // The button's world position is projected to the screen because pointer events are in screen
    // coordinates. Press and release carry the same pointer number, with a frame after each.
    engine::Input::PointerDown(7, ok.x, ok.y);
    RunFrames(1);
    engine::Input::PointerUp(7);
    RunFrames(1);
    EXPECT_TRUE(box.IsShown());
    EXPECT_EQ(box.error, texts.Get("INVALID_TEXT"));

    Type("Ola");
    Key(engine::TextInput::Kind::Enter);
    EXPECT_FALSE(box.IsShown());
    EXPECT_FALSE(Hud::instance->inputPaused);
    EXPECT_EQ(game.userNick, "Ola");
    EXPECT_FALSE(engine::TextInput::IsActive());
}

TEST_F(NicknameBox, EscapeCancelsToTheMainMenu) {
    Game& game = StartTable();
    RunFrames(150);
    InputBox& box = Open(game, "Ala");
    Key(engine::TextInput::Kind::Escape);
    EXPECT_FALSE(box.IsShown());
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    // The "Ala" the box was opened with is not taken over on a cancel.
    EXPECT_EQ(game.userNick, "");
}

}  // namespace
