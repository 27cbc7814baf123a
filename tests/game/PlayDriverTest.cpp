// The run that only starts games (--play) on the real table scene: it starts a game from the main
// menu by touches on its buttons (the play button, then the consent), and at a game's end it leaves
// the nickname dialog with Escape, so the next game starts on its own.
#include <gtest/gtest.h>

#include <string>

#include "game/PlayDriver.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "tests/game/TableSceneFixture.h"

namespace {

TEST_F(TableScene, PlayWithoutMenusStartsAGameAndTheNextOneAfterTheNicknameDialog) {
    Game& game = StartTable();
    PlayDriver driver;
    PlayDriver::Settings settings;
    settings.play = true;
    std::string error;
    ASSERT_TRUE(driver.Open(settings, error)) << error;
    driver.Attach(*loop);
    RunFrames(125);  // the main menu comes 2 s after start-up
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    RunFrames(90);  // the play button's press, then the consent screen's agree
    EXPECT_EQ(game.state, Game::STATE_INSERT_COIN);
    EXPECT_FALSE(game.deviceUID.empty());

    // A game has ended and asks for a nickname.
    game.state = Game::STATE_GET_NICK;
    Hud::instance->inputBox->Show("SUBMIT SCORE", "1 000", "", "ENTER NICK", "OK", "CANCEL");
    RunFrames(115);
    EXPECT_EQ(game.state, Game::STATE_GET_NICK) << "the dialog is read for 2 s";
    RunFrames(10);
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU) << "then cancelled";
    RunFrames(60);
    EXPECT_EQ(game.state, Game::STATE_INSERT_COIN) << "and the next game starts";
}

}  // namespace
